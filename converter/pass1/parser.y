/*
 * The pass-1 grammar: a GW-BASIC program is a series of program lines, each
 * a line number and one or more statements ending in an end of statement.
 * Actions are short calls into the translation rules; they write the TAVO
 * lines in the order in which the parser recognises the pieces, left to
 * right with inner expressions first. A syntax error writes its line, frees
 * the temporaries and skips to the next line number; more than 150 parser
 * states abandon the parse.
 */
%code requires {
#include "converter/pass1/pass1_value.h"
#ifndef YY_TYPEDEF_YY_SCANNER_T
#define YY_TYPEDEF_YY_SCANNER_T
typedef void* yyscan_t;
#endif
}

%code {
#include "converter/extend/extend.h"
#include "converter/pass1/arrays.h"
#include "converter/pass1/assignment.h"
#include "converter/pass1/expressions.h"
#include "converter/pass1/functions.h"
#include "converter/pass1/program_lines.h"
#include "converter/pass1/control_statements.h"
#include "converter/pass1/data_statements.h"
#include "converter/pass1/io_statements.h"
#include "converter/pass1/statement_state.h"
#include "converter/pass1/screen_statements.h"
#include "converter/pass1/simple_statements.h"
#include "converter/pass1/system_statements.h"
#include "converter/pass1/unsupported_statements.h"

int pass1_lex(PASS1_STYPE* value, yyscan_t scanner);
void pass1_error(yyscan_t scanner, const char* message);

// The parser's stack holds at most 150 states; the one that would be the
// 151st ends the parse. (Bison stops when its array is full, so the array
// has one entry more.) The array is never grown or moved.
#define YYINITDEPTH 151
#define YYMAXDEPTH 151
// Values are copied through their own assignment (it copies only the used
// part of the text), also where the stack would be moved.
#define YYCOPY(Dst, Src, Count)                                             \
  do {                                                                      \
    for (YYPTRDIFF_T yyi = 0; yyi < (Count); yyi++) (Dst)[yyi] = (Src)[yyi]; \
  } while (0)

// A rule whose operands do not fit (a string where a number belongs, a wrong
// argument count) is a syntax error like one the grammar finds itself.
#define CHECKED(translation)                 \
  do {                                       \
    if (!(translation)) {                    \
      pass1::ReportSyntaxError(scanner);     \
      YYERROR;                               \
    }                                        \
  } while (0)

using pass1::Operator;
}

%define api.pure full
%define api.prefix {pass1_}
%define api.value.type {pass1::Pass1Value}
%param {yyscan_t scanner}
%expect 0
/* Reduce without a lookahead only where nothing else can follow, so that a
   statement with an error stops before its translation is written. */
%define lr.default-reduction consistent

%token LINENUM NUMBER STRING STRVAR NUMVAR REMARK EOS COLON
/* A "-" that follows no operand: the scanner gives it only with EXTEND. */
%token UNARY_MINUS
/* A "," of a PRINT list that follows no item (PRINT ,A and A,,B): a move
   to the next print zone by itself; EXTEND only. */
%token ZONE_MARK
/* LINE as the graphics statement (before a point, "-" or STEP); EXTEND only. */
%token KW_FIGURE_LINE
/* VIEW PRINT as one token; EXTEND only. */
%token KW_VIEW_PRINT
/* CIRCLE before a point or STEP; EXTEND only. */
%token KW_FIGURE_CIRCLE
/* DRAW before a string or a name; EXTEND only. */
%token KW_DRAW_MACRO
/* PAINT before a point or STEP; EXTEND only. */
%token KW_FIGURE_PAINT
/* VIEW and WINDOW for graphics (before a point, SCREEN or the end of the
   statement); EXTEND only. */
%token KW_FIGURE_VIEW KW_FIGURE_WINDOW
/* PLAY before a string or a name (not PLAY(n)); EXTEND only. */
%token KW_PLAY_MUSIC
%token KW_PALETTE_COLOURS
%token LESS_EQUAL "<=" GREATER_EQUAL ">=" NOT_EQUAL "<>"
/* One token per keyword of the scanner's list (keywords.cpp); a keyword that
   no rule below uses yet makes its statement a syntax error. */
%token KW_ABS "ABS"
%token KW_ACCESS "ACCESS"
%token KW_AND "AND"
%token KW_APPEND "APPEND"
%token KW_AS "AS"
%token KW_ASC "ASC"
%token KW_ATN "ATN"
%token KW_BASE "BASE"
%token KW_BEEP "BEEP"
%token KW_BLOAD "BLOAD"
%token KW_BSAVE "BSAVE"
%token KW_CALL "CALL"
%token KW_CDBL "CDBL"
%token KW_CHAIN "CHAIN"
%token KW_CHDIR "CHDIR"
%token KW_CHR_DOLLAR "CHR$"
%token KW_CINT "CINT"
%token KW_CIRCLE "CIRCLE"
%token KW_CLEAR "CLEAR"
%token KW_CLOSE "CLOSE"
%token KW_CLS "CLS"
%token KW_COLOR "COLOR"
%token KW_COM "COM"
%token KW_COMMAND_DOLLAR "COMMAND$"
%token KW_COMMON "COMMON"
%token KW_COS "COS"
%token KW_CSNG "CSNG"
%token KW_CSRLIN "CSRLIN"
%token KW_CVD "CVD"
%token KW_CVI "CVI"
%token KW_CVS "CVS"
%token KW_DATA "DATA"
%token KW_DATE_DOLLAR "DATE$"
%token KW_DEF "DEF"
%token KW_DIM "DIM"
%token KW_DRAW "DRAW"
%token KW_ELSE "ELSE"
%token KW_END "END"
%token KW_ENDIF "ENDIF"
%token KW_ENVIRON "ENVIRON"
%token KW_EOF "EOF"
%token KW_ERASE "ERASE"
%token KW_ERDEV "ERDEV"
%token KW_ERDEV_DOLLAR "ERDEV$"
%token KW_ERL "ERL"
%token KW_ERR "ERR"
%token KW_ERROR "ERROR"
%token KW_EXP "EXP"
%token KW_EXTERR "EXTERR"
%token KW_FIELD "FIELD"
%token KW_FILES "FILES"
%token KW_FIX "FIX"
%token KW_FOR "FOR"
%token KW_FRE "FRE"
%token KW_GET "GET"
%token KW_GOSUB "GOSUB"
%token KW_GOTO "GOTO"
%token KW_HEX_DOLLAR "HEX$"
%token KW_IF "IF"
%token KW_INKEY_DOLLAR "INKEY$"
%token KW_INP "INP"
%token KW_INPUT "INPUT"
%token KW_INPUT_HASH "INPUT#"
%token KW_INPUT_DOLLAR "INPUT$"
%token KW_INSTR "INSTR"
%token KW_INT "INT"
%token KW_IOCTL "IOCTL"
%token KW_IOCTL_DOLLAR "IOCTL$"
%token KW_KEY "KEY"
%token KW_KILL "KILL"
%token KW_LEFT_DOLLAR "LEFT$"
%token KW_LEN "LEN"
%token KW_LINE "LINE"
%token KW_LIST "LIST"
%token KW_LOC "LOC"
%token KW_LOCATE "LOCATE"
%token KW_LOCK "LOCK"
%token KW_LOF "LOF"
%token KW_LOG "LOG"
%token KW_LPOS "LPOS"
%token KW_LPRINT "LPRINT"
%token KW_LSET "LSET"
%token KW_MERGE "MERGE"
%token KW_MID_DOLLAR "MID$"
%token KW_MKD_DOLLAR "MKD$"
%token KW_MKDIR "MKDIR"
%token KW_MKI_DOLLAR "MKI$"
%token KW_MKS_DOLLAR "MKS$"
%token KW_MOD "MOD"
%token KW_MOTOR "MOTOR"
%token KW_NAME "NAME"
%token KW_NEXT "NEXT"
%token KW_OCT_DOLLAR "OCT$"
%token KW_OFF "OFF"
%token KW_ON "ON"
%token KW_OPEN "OPEN"
%token KW_OPTION "OPTION"
%token KW_OR "OR"
%token KW_OUT "OUT"
%token KW_OUTPUT "OUTPUT"
%token KW_PAINT "PAINT"
%token KW_PALETTE "PALETTE"
%token KW_PCOPY "PCOPY"
%token KW_PEEK "PEEK"
%token KW_PEN "PEN"
%token KW_PLAY "PLAY"
%token KW_PMAP "PMAP"
%token KW_POINT "POINT"
%token KW_POKE "POKE"
%token KW_POS "POS"
%token KW_PRESET "PRESET"
%token KW_PRINT "PRINT"
%token KW_PRINT_HASH "PRINT#"
%token KW_PSET "PSET"
%token KW_PUT "PUT"
%token KW_PUT_HASH "PUT#"
%token KW_RANDOM "RANDOM"
%token KW_RANDOMIZE "RANDOMIZE"
%token KW_READ "READ"
%token KW_REM "REM"
%token KW_RESET "RESET"
%token KW_RESTORE "RESTORE"
%token KW_RESUME "RESUME"
%token KW_RETURN "RETURN"
%token KW_RIGHT_DOLLAR "RIGHT$"
%token KW_RMDIR "RMDIR"
%token KW_RND "RND"
%token KW_RSET "RSET"
%token KW_RUN "RUN"
%token KW_SEG "SEG"
%token KW_SCREEN "SCREEN"
%token KW_SGN "SGN"
%token KW_SHARED "SHARED"
%token KW_SHELL "SHELL"
%token KW_SIN "SIN"
%token KW_SOUND "SOUND"
%token KW_SPACE_DOLLAR "SPACE$"
%token KW_SPC "SPC"
%token KW_SQR "SQR"
%token KW_STEP "STEP"
%token KW_STICK "STICK"
%token KW_STOP "STOP"
%token KW_STR_DOLLAR "STR$"
%token KW_STRIG "STRIG"
%token KW_STRING_DOLLAR "STRING$"
%token KW_SUB "SUB"
%token KW_SYSTEM "SYSTEM"
%token KW_SWAP "SWAP"
%token KW_TAB "TAB"
%token KW_TAN "TAN"
%token KW_THEN "THEN"
%token KW_TIME_DOLLAR "TIME$"
%token KW_TIMER "TIMER"
%token KW_TO "TO"
%token KW_TROFF "TROFF"
%token KW_TRON "TRON"
%token KW_UNLOCK "UNLOCK"
%token KW_USING "USING"
%token KW_USR "USR"
%token KW_VAL "VAL"
%token KW_VARPTR "VARPTR"
%token KW_VARPTR_DOLLAR "VARPTR$"
%token KW_VIEW "VIEW"
%token KW_WAIT "WAIT"
%token KW_WEND "WEND"
%token KW_WHILE "WHILE"
%token KW_WIDTH "WIDTH"
%token KW_WINDOW "WINDOW"
%token KW_WRITE "WRITE"
%token KW_WRITE_HASH "WRITE#"
%token KW_XOR "XOR"
/* Words the scanner knows with EXTEND only (GW-BASIC has them, the
   scanner's list does not). */
%token KW_NOT "NOT"
%token KW_SAVE "SAVE"
%token KW_LOAD "LOAD"
/* The statements and conversions of random-access records with EXTEND
   (MKI$, MKS$ and MKD$ are RECORD_TEXT_FUNCTION, CVI, CVS and CVD RECORD_VALUE_FUNCTION). */
%token FIELD_STATEMENT
%token LSET_STATEMENT
%token RSET_STATEMENT
%token GET_STATEMENT
%token PUT_STATEMENT
%token RECORD_TEXT_FUNCTION
%token RECORD_VALUE_FUNCTION
/* SWAP, ERASE, WRITE, WRITE#, CHAIN and COMMON with EXTEND: statements
   with a grammar of their own (their names differ from the keywords'
   so that Bison can tell the two tokens apart in its messages). */
%token SWAP_STATEMENT "SWAP statement"
%token ERASE_STATEMENT "ERASE statement"
%token WRITE_STATEMENT "WRITE statement"
%token WRITE_HASH_STATEMENT "WRITE# statement"
%token CHAIN_STATEMENT "CHAIN statement"
%token ERROR_STATEMENT "ERROR statement"
%token COMMON_STATEMENT "COMMON statement"

/* The scope of IF: everything after THEN up to ELSE or the end of the line
   belongs to the condition, and ELSE belongs to the nearest IF. So a ":" or
   an ELSE after a statement of an inner IF is shifted into that IF rather
   than ending it. The same rule lets ON TIMER, ON PEN, ON STRIG and ON PLAY
   be the event forms rather than function calls. */
%precedence IF_WITHOUT_ELSE
%precedence COLON KW_ELSE
%precedence FUNCTION_NAME_ALONE
%precedence '(' KW_GOSUB

/* Operators, from the lowest precedence to the highest. */
%left KW_OR
%left KW_XOR
%left KW_AND
%precedence KW_NOT
%right '='
%left '<' LESS_EQUAL '>' GREATER_EQUAL NOT_EQUAL
%left '+' '-'
%left KW_MOD
%left '\\'
%left '*' '/'
%precedence UNARY_MINUS
%left '^'

%%

program:
    %empty
  | program line
  | program error                   { pass1::RecoverFromSyntaxError(); }
  ;

line:
    LINENUM                         { yyerrok; pass1::StartProgramLine($1); }
    statements                      { pass1::EndProgramLine(scanner); }
  ;

statements:
    statement
  | statements statement
  ;

/* A statement ends with ":" or the line end; an IF takes the rest of the line. */
statement:
    end_mark                        { pass1::EndStatement(); }
  | statement_body end_mark         { pass1::EndStatement(); }
  | if_statement EOS                { pass1::EndStatement(); }
  ;

end_mark:
    EOS
  | COLON                           { pass1::NoteStatementColon(); }
  ;

/* A statement may be followed by an apostrophe comment without a ":". */
statement_body:
    simple_statement
  | simple_statement trailing_comment
  ;

trailing_comment:
    REMARK                          { CHECKED(pass1::WriteTrailingComment($1)); }
  ;

simple_statement:
    assignment
  | jump_statement
  | end_statement
  | comment
  | dim_statement
  | loop_statement
  | data_statement
  | other_statement
  | record_statement
  | print_statement
  | input_statement
  | file_statement
  | screen_statement
  | device_statement
  | system_statement
  | unsupported_statement
  ;

/* ---- assignment: target = expression, target = -expression ---- */

assignment:
    target '=' expression           { CHECKED(pass1::Assign($1, $3)); }
  | target '=' '-' expression       { CHECKED(pass1::AssignNegated($1, $4)); }
  | KW_MID_DOLLAR '(' STRVAR ',' expression ')' '=' expression
                                    { CHECKED(pass1::AssignMid($3, $5, nullptr, $8)); }
  | KW_MID_DOLLAR '(' STRVAR ',' expression ',' expression ')' '=' expression
                                    { CHECKED(pass1::AssignMid($3, $5, &$7, $10)); }
  ;

target:
    variable                        { pass1::VariableTarget($$, $1); }
  | variable '(' argument_list ')'  { CHECKED(pass1::ElementTarget($$, $1, $3)); }
  ;

variable:
    NUMVAR
  | STRVAR
  ;

/* ---- jumps ---- */

jump_statement:
    KW_GOTO NUMBER                  { pass1::WriteGoto($2); }
  | KW_GOSUB NUMBER                 { pass1::WriteGosub($2); }
  | KW_RETURN                       { pass1::WriteReturn(); }
  | KW_RETURN NUMBER                { pass1::WriteReturnToLine($2); }
  | on_statement                    { if (!pass1::TakeTranslatedOnJump()) pass1::WriteNotSupported("ON"); }
  | KW_ON KW_ERROR KW_GOTO NUMBER   { pass1::ReferToLine($4, false);
                                      if (!pass1::WriteErrorTrapOff($4.text)) pass1::WriteNotSupported("ON"); }
  | KW_ON ERROR_STATEMENT KW_GOTO NUMBER { pass1::ReferToLine($4, pass1::NamesTrapLine($4.text));
                                      if (!pass1::WriteErrorTrapOff($4.text) && !pass1::WriteErrorTrapOn($4.text))
                                        pass1::WriteNotSupported("ON"); }
  | KW_RESUME                       { if (!pass1::WriteResume(pass1::ResumeKind::Again, nullptr))
                                        pass1::WriteNotSupported("RESUME"); }
  | KW_RESUME KW_NEXT               { if (!pass1::WriteResume(pass1::ResumeKind::Next, nullptr))
                                        pass1::WriteNotSupported("RESUME"); }
  | KW_RESUME NUMBER                { pass1::ReferToLine($2, pass1::NamesTrapLine($2.text));
                                      if (!pass1::WriteResume(pass1::ResumeKind::Line, $2.text))
                                        pass1::WriteNotSupported("RESUME"); }
  | KW_ERROR skipped_arguments      { if (!pass1::WriteErrorStatement($2.text, $2.count)) pass1::WriteNotSupported("GWBASIC 'ERROR'"); }
  | ERROR_STATEMENT                 { pass1::BeginErrorNumber(); }
    expression                      { CHECKED(pass1::WriteErrorNumber($3)); }
  ;

/* ON x GOTO/GOSUB list and the event traps: not supported, but every line
   number named is still entered as a label. */
on_statement:
    KW_ON expression KW_GOTO line_list      { pass1::WriteOnJump($2, "GOTO"); }
  | KW_ON expression KW_GOSUB line_list     { pass1::WriteOnJump($2, "GOSUB"); }
  | KW_ON event_source KW_GOSUB line_reference { pass1::WriteEventTrap(); }
  | KW_ON KW_PEN KW_GOSUB line_reference
  ;

event_source:
    KW_TIMER '(' argument_list ')'  { pass1::NoteEventSource(pass1::EventSource::Timer, $3);
                                      CHECKED(pass1::ReleaseArguments($3)); }
  | KW_KEY '(' argument_list ')'    { pass1::NoteEventSource(pass1::EventSource::Key, $3);
                                      CHECKED(pass1::ReleaseArguments($3)); }
  | KW_COM '(' argument_list ')'    { pass1::NoteEventSource(pass1::EventSource::Other, $3);
                                      CHECKED(pass1::ReleaseArguments($3)); }
  | KW_STRIG '(' argument_list ')'  { pass1::NoteEventSource(pass1::EventSource::Strig, $3);
                                      CHECKED(pass1::ReleaseArguments($3)); }
  | KW_PLAY '(' argument_list ')'   { pass1::NoteEventSource(pass1::EventSource::Other, $3);
                                      CHECKED(pass1::ReleaseArguments($3)); }
  ;

line_list:
    line_reference
  | line_list ',' line_reference
  ;

line_reference:
    NUMBER                          { pass1::CollectJumpTarget(pass1::ReferToLine($1)); }
  ;

/* ---- IF cond THEN ... [ELSE ...]: every statement up to ELSE, and after
   ELSE up to the end of the line, belongs to the condition ---- */

if_statement:
    KW_IF expression KW_THEN        { CHECKED(pass1::BeginIf($2)); }
    then_part else_part             { pass1::EndIf(); }
  | KW_IF expression KW_GOTO        { CHECKED(pass1::ExtendedTranslation()); CHECKED(pass1::BeginIf($2)); }
    goto_clause goto_rest else_part { pass1::EndIf(); }
  ;

/* IF cond GOTO n (EXTEND): what follows the jump on the line is never reached. */
goto_rest:
    %empty
  | trailing_comment
  | goto_rest COLON clause
  ;

then_part:
    first_clause
  | then_part COLON clause
  ;

else_part:
    %empty %prec IF_WITHOUT_ELSE
  | KW_ELSE                         { pass1::WriteElse(); }
    else_clauses %prec IF_WITHOUT_ELSE
  ;

else_clauses:
    first_clause
  | else_clauses COLON clause
  ;

/* A line number directly after THEN or ELSE is a jump. */
first_clause:
    goto_clause
  | goto_clause trailing_comment
  | clause
  ;

goto_clause:
    NUMBER                          { pass1::WriteGoto($1); }
  ;

clause:
    %empty
  | statement_body                  { pass1::EndStatement(); }
  | if_statement                    { pass1::EndStatement(); }
  ;

/* ---- program end and comments ---- */

end_statement:
    KW_END                          { pass1::WriteEnd(); }
  | KW_SYSTEM                       { pass1::WriteEnd(); }
  | KW_STOP                         { pass1::WriteStop(); }
  ;

comment:
    REMARK                          { pass1::WriteComment($1); }
  ;

/* ---- DIM name(bounds)[, name(bounds) ...] with constant bounds ---- */

dim_statement:
    KW_DIM declarator_list
  ;

declarator_list:
    declarator
  | declarator_list ',' declarator
  ;

declarator:
    variable '('                    { pass1::BeginArrayDeclaration($1); }
    bound_list ')'                  { pass1::EndArrayDeclaration(); }
  ;

bound_list:
    NUMBER                          { CHECKED(pass1::StoreArrayBound($1)); }
  | NUMVAR                          { CHECKED(pass1::StoreVariableBound($1)); }
  | bound_list ',' NUMBER           { CHECKED(pass1::StoreArrayBound($3)); }
  | bound_list ',' NUMVAR           { CHECKED(pass1::StoreVariableBound($3)); }
  ;

/* ---- FOR/NEXT and WHILE/WEND ---- */

loop_statement:
    KW_FOR NUMVAR '=' expression KW_TO expression
                                    { CHECKED(pass1::BeginFor($2, $4, $6, nullptr)); }
  | KW_FOR NUMVAR '=' expression KW_TO expression KW_STEP expression
                                    { CHECKED(pass1::BeginFor($2, $4, $6, &$8)); }
  | KW_NEXT next_list
  | KW_NEXT                         { CHECKED(pass1::WriteNextOfInnermost()); }
  | KW_WHILE                        { pass1::BeginWhile(); }
    expression                      { CHECKED(pass1::WhileCondition($3)); }
  | KW_WEND                         { pass1::EndWhile(); }
  ;

next_list:
    NUMVAR                          { pass1::WriteNext($1); }
  | next_list ',' NUMVAR            { pass1::WriteNext($3); }
  ;

/* ---- DATA, READ, RESTORE ---- */

data_statement:
    KW_DATA data_list
  | KW_READ read_list
  | KW_RESTORE                      { pass1::WriteRestore(); }
  | KW_RESTORE NUMBER               { pass1::WriteRestoreToLine($2); }
  ;

data_list:
    data_constant
  | data_list ',' data_constant
  ;

data_constant:
    NUMBER                          { pass1::WriteData($1); }
  | STRING                          { pass1::WriteData($1); }
  ;

read_list:
    target                          { pass1::WriteRead($1); }
  | read_list ',' target            { pass1::WriteRead($3); }
  ;

/* ---- DEF SEG, DEF USR, RANDOMIZE, SWAP, TRON, TROFF, OPTION BASE, CLEAR,
   COMMON, ERASE, CHAIN ---- */

other_statement:
    KW_DEF KW_SEG '=' expression    { CHECKED(pass1::WriteDefSeg($4)); }
  | KW_DEF KW_SEG                   { CHECKED(pass1::WriteDefaultDefSeg()); }
  | KW_DEF KW_USR skipped_arguments { pass1::WriteNotSupported("DEF USR"); }
  | KW_DEF                          { CHECKED(pass1::ExtendedTranslation()); }
    variable                        { CHECKED(pass1::BeginFunctionDefinition($3)); }
    function_parameters '='         { pass1::StartFunctionBody(); }
    expression                      { CHECKED(pass1::EndFunctionDefinition($8)); }
  | KW_RANDOMIZE                    { pass1::WriteRandomize(); }
  | KW_RANDOMIZE                    { pass1::BeginRandomizeSeed(); }
    expression                      { CHECKED(pass1::EndRandomizeSeed($3)); }
  | KW_TRON                         { pass1::WriteDebuggerNote("TRON"); }
  | KW_TROFF                        { pass1::WriteDebuggerNote("TROFF"); }
  | KW_OPTION KW_BASE skipped_arguments { pass1::WriteOptionBase(); }
  | KW_SWAP skipped_arguments       { pass1::WriteNotSupported("SWAP"); }
  | KW_CLEAR skipped_arguments      { pass1::WriteClear(); }
  | KW_COMMON skipped_arguments     { pass1::WriteNotSupported("COMMON"); }
  | KW_ERASE skipped_arguments      { pass1::WriteNotSupported("ERASE"); }
  | KW_CHAIN skipped_arguments      { pass1::WriteNotSupported("CHAIN"); }
  | SWAP_STATEMENT target ',' target { CHECKED(pass1::WriteSwap($2, $4)); }
  | ERASE_STATEMENT erase_list
  | CHAIN_STATEMENT expression      { CHECKED(pass1::WriteChain($2)); }
  | CHAIN_STATEMENT expression ',' skipped_arguments
                                    { pass1::ReleaseValue($2); pass1::WriteNotSupported("CHAIN"); }
  | CHAIN_STATEMENT KW_MERGE skipped_arguments { pass1::WriteNotSupported("CHAIN MERGE"); }
  | COMMON_STATEMENT common_list
  ;

/* COMMON with EXTEND: variables, and arrays written A(). */
common_list:
    common_item
  | common_list ',' common_item
  ;

common_item:
    variable                        { pass1::AddCommonVariable($1, false); }
  | variable '(' ')'                { pass1::AddCommonVariable($1, true); }
  ;

/* ERASE with EXTEND: array names. */
erase_list:
    variable                        { CHECKED(pass1::WriteErase($1)); }
  | erase_list ',' variable         { CHECKED(pass1::WriteErase($3)); }
  ;

/* DEF FN name(parameters) = expression (EXTEND only). */
function_parameters:
    %empty
  | '(' parameter_list ')'
  ;

parameter_list:
    variable                        { pass1::AddFunctionParameter($1); }
  | parameter_list ',' variable     { pass1::AddFunctionParameter($3); }
  ;

/* ---- PRINT, LPRINT, WRITE: one TAVO line per item ---- */

print_statement:
    KW_PRINT                        { pass1::EndPrintLine(pass1::PrintDevice::Screen); }
  | KW_PRINT screen_list screen_end
  | KW_PRINT KW_USING using_format expression ';' { CHECKED(pass1::SkipPrintUsing($4, pass1::PrintDevice::Screen)); }
    screen_list screen_end
  | KW_PRINT '#' file_number ',' file_list print_end
  | KW_PRINT_HASH file_number ',' file_list print_end
  | KW_PRINT '#' file_number ',' KW_USING using_format expression ';'
                                    { CHECKED(pass1::SkipPrintUsing($7, pass1::PrintDevice::File)); }
    using_file_list print_end
  | KW_PRINT_HASH file_number ',' KW_USING using_format expression ';'
                                    { CHECKED(pass1::SkipPrintUsing($6, pass1::PrintDevice::File)); }
    using_file_list print_end
  | KW_LPRINT                       { pass1::EndPrintLine(pass1::PrintDevice::Printer); }
  | KW_LPRINT printer_list print_end
  | KW_LPRINT KW_USING using_format expression ';' { CHECKED(pass1::SkipPrintUsing($4, pass1::PrintDevice::Printer)); }
    printer_list print_end
  | KW_WRITE skipped_arguments      { pass1::WriteNotSupported($2.count > 0 && $2.text[0] == '#' ? "WRITE#" : "WRITE"); }
  | KW_WRITE_HASH skipped_arguments { pass1::WriteNotSupported("WRITE#"); }
  | WRITE_STATEMENT                 { pass1::BeginWriteList('\0'); pass1::EndWriteList(); }
  | WRITE_STATEMENT write_screen write_list { pass1::EndWriteList(); }
  | WRITE_STATEMENT '#' file_number ',' write_file write_list { pass1::EndWriteList(); }
  | WRITE_HASH_STATEMENT file_number ',' write_file write_list { pass1::EndWriteList(); }
  ;

/* WRITE and WRITE# with EXTEND: expressions separated by commas. */
write_screen:
    %empty                          { pass1::BeginWriteList('\0'); }
  ;

write_file:
    %empty                          { pass1::BeginWriteList(pass1::FileNumberCharacter()); }
  ;

write_list:
    expression                      { CHECKED(pass1::WriteListItem($1)); }
  | write_list ',' expression       { CHECKED(pass1::WriteListItem($3)); }
  ;

/* The lines of a USING format are held back until the statement knows
   what to do with them. */
using_format:
    %empty                          { pass1::BeginUsingFormat(); }
  ;

/* A list that ends in ";" leaves the line open. */
print_end:
    %empty                          { pass1::EndPrintList(false); }
  | ';'                             { pass1::EndPrintList(true); }
  ;

/* On the screen a list may also end in "," (EXTEND only). */
screen_end:
    print_end
  | ','                             { CHECKED(pass1::EndPrintListWithComma()); }
  ;

screen_list:
    screen_start expression         { CHECKED(pass1::PrintItem($2, false)); }
  | screen_list ';' expression      { CHECKED(pass1::PrintItem($3, false)); }
  | screen_list ',' expression      { CHECKED(pass1::PrintItem($3, true)); }
  ;

screen_start:
    %empty                          { pass1::BeginPrintList(pass1::PrintDevice::Screen); }
  ;

printer_list:
    printer_start expression        { CHECKED(pass1::PrintItem($2, false)); }
  | printer_list ';' expression     { CHECKED(pass1::PrintItem($3, false)); }
  | printer_list ',' expression     { CHECKED(pass1::PrintItem($3, true)); }
  ;

printer_start:
    %empty                          { pass1::BeginPrintList(pass1::PrintDevice::Printer); }
  ;

file_list:
    file_start expression           { CHECKED(pass1::PrintItem($2, false)); }
  | file_list ';' expression        { CHECKED(pass1::PrintItem($3, false)); }
  ;

/* With USING, "," separates the items of a file's list as ";" does. */
using_file_list:
    file_start expression           { CHECKED(pass1::PrintItem($2, false)); }
  | using_file_list ';' expression  { CHECKED(pass1::PrintItem($3, false)); }
  | using_file_list ',' expression  { CHECKED(pass1::PrintItem($3, false)); }
  ;

file_start:
    %empty                          { pass1::BeginPrintList(pass1::PrintDevice::File); }
  ;

/* The file number of PRINT #, INPUT #, OPEN: a constant. */
file_number:
    NUMBER                          { pass1::SetFileNumber($1); }
  | NUMVAR                          { CHECKED(pass1::SetFileNumberVariable($1)); }
  ;

optional_hash:
    %empty
  | '#'
  ;

/* ---- INPUT, LINE INPUT: one TAVO line per variable ---- */

input_statement:
    KW_INPUT input_start input_variables { pass1::EndInputList(); }
  | KW_INPUT input_start STRING input_separator { pass1::WritePrompt($3); } input_variables
                                    { pass1::EndInputList(); }
  | KW_INPUT '#' file_number ',' file_input_variables
  | KW_INPUT_HASH file_number ',' file_input_variables
  | KW_LINE KW_INPUT optional_semicolon line_prompt variable { CHECKED(pass1::WriteLineInput($5)); }
  | KW_LINE KW_INPUT '#' file_number ',' variable { CHECKED(pass1::WriteFileLineInput($6)); }
  | KW_LINE KW_INPUT_HASH file_number ',' variable { CHECKED(pass1::WriteFileLineInput($5)); }
  ;

input_start:
    optional_semicolon              { pass1::BeginInputList(); }
  ;

optional_semicolon:
    %empty
  | ';'
  ;

input_separator:
    ';'                             { pass1::SetPromptSeparator(true); }
  | ','                             { pass1::SetPromptSeparator(false); }
  ;

line_prompt:
    %empty
  | STRING ';'                      { pass1::WritePrompt($1); }
  ;

input_variables:
    input_item
  | input_variables ',' input_item
  ;

/* An array element receives input with EXTEND only: the variable's name
   is taken back and the element put in its place. */
input_item:
    input_name
  | input_name '('                  { CHECKED(pass1::ExtendedTranslation()); }
    argument_list ')'               { CHECKED(pass1::ReplaceInputByElement($1, $4)); }
  ;

input_name:
    variable                        { pass1::WriteInput($1); $$ = $1; }
  ;

file_input_variables:
    file_input_start variable       { pass1::WriteFileInput($2); }
  | file_input_variables ',' variable { pass1::WriteFileInput($3); }
  ;

file_input_start:
    %empty                          { pass1::BeginInputList(); }
  ;

/* ---- OPEN (both forms), CLOSE, and the file statements TAVO lacks ---- */

file_statement:
    KW_OPEN expression ',' optional_hash file_number ',' expression record_length
                                    { CHECKED(pass1::WriteOpenWithMode($2, $7)); }
  | KW_OPEN expression open_mode open_access open_lock KW_AS optional_hash file_number open_length
                                    { CHECKED(pass1::WriteOpenFile($2)); }
  | KW_CLOSE close_list
  | KW_CLOSE                        { CHECKED(pass1::WriteCloseAll()); }
  ;

record_length:
    %empty
  | ',' expression                  { pass1::DropOpenLength($2); }
  ;

open_mode:
    %empty                          { pass1::SetOpenMode('\0'); }
  | KW_FOR KW_INPUT                 { pass1::SetOpenMode('I'); }
  | KW_FOR KW_OUTPUT                { pass1::SetOpenMode('O'); }
  | KW_FOR KW_APPEND                { pass1::SetOpenMode('A'); }
  | KW_FOR KW_RANDOM                { pass1::SetOpenMode('R'); }
  ;

open_access:
    %empty
  | KW_ACCESS access_kind           { pass1::WriteOpenClauseWarning("ACCESS"); }
  ;

open_lock:
    %empty
  | KW_LOCK access_kind             { pass1::WriteOpenClauseWarning("LOCK"); }
  | KW_SHARED                       { pass1::WriteOpenClauseWarning("SHARED"); }
  ;

access_kind:
    KW_READ
  | KW_WRITE
  | KW_READ KW_WRITE
  ;

open_length:
    %empty
  | KW_LEN '=' expression           { pass1::DropOpenLength($3); }
  ;

close_list:
    optional_hash NUMBER            { pass1::WriteClose($2); }
  | optional_hash NUMVAR            { CHECKED(pass1::WriteCloseVariable($2)); }
  | close_list ',' optional_hash NUMBER { pass1::WriteClose($4); }
  | close_list ',' optional_hash NUMVAR { CHECKED(pass1::WriteCloseVariable($4)); }
  ;

/* ---- FIELD, LSET, RSET, GET and PUT of records (EXTEND) ---- */

record_statement:
    FIELD_STATEMENT optional_hash NUMBER ',' { CHECKED(pass1::BeginField($3)); } field_list
  | LSET_STATEMENT STRVAR '=' expression { CHECKED(pass1::WriteFieldSet($2, $4, false)); }
  | RSET_STATEMENT STRVAR '=' expression { CHECKED(pass1::WriteFieldSet($2, $4, true)); }
  | LSET_STATEMENT STRVAR '=' record_texts { CHECKED(pass1::WriteFieldNumbers($2, false)); }
  | RSET_STATEMENT STRVAR '=' record_texts { CHECKED(pass1::WriteFieldNumbers($2, true)); }
  | GET_STATEMENT optional_hash NUMBER
                                    { CHECKED(pass1::WriteRecordTransfer(true, $3, nullptr, pass1::CurrentProgramLine())); }
  | GET_STATEMENT optional_hash NUMBER ',' expression
                                    { CHECKED(pass1::WriteRecordTransfer(true, $3, &$5, pass1::CurrentProgramLine())); }
  | PUT_STATEMENT optional_hash NUMBER
                                    { CHECKED(pass1::WriteRecordTransfer(false, $3, nullptr, pass1::CurrentProgramLine())); }
  | PUT_STATEMENT optional_hash NUMBER ',' expression
                                    { CHECKED(pass1::WriteRecordTransfer(false, $3, &$5, pass1::CurrentProgramLine())); }
  | FIELD_STATEMENT optional_hash NUMVAR ','
                                    { CHECKED(pass1::BeginFieldVariable($3, pass1::CurrentProgramLine())); } field_list
  | GET_STATEMENT optional_hash NUMVAR
                                    { CHECKED(pass1::WriteRecordTransferVariable(true, $3, nullptr, pass1::CurrentProgramLine())); }
  | GET_STATEMENT optional_hash NUMVAR ',' expression
                                    { CHECKED(pass1::WriteRecordTransferVariable(true, $3, &$5, pass1::CurrentProgramLine())); }
  | PUT_STATEMENT optional_hash NUMVAR
                                    { CHECKED(pass1::WriteRecordTransferVariable(false, $3, nullptr, pass1::CurrentProgramLine())); }
  | PUT_STATEMENT optional_hash NUMVAR ',' expression
                                    { CHECKED(pass1::WriteRecordTransferVariable(false, $3, &$5, pass1::CurrentProgramLine())); }
  | GET_STATEMENT '(' skipped_arguments ')' skipped_arguments { pass1::WriteNotSupported("GET"); }
  | PUT_STATEMENT '(' skipped_arguments ')' skipped_arguments { pass1::WriteNotSupported("PUT"); }
  ;

/* MKI$(a) + MKS$(b) + ...: the bytes of each, one after the other */
record_texts:
    RECORD_TEXT_FUNCTION '(' expression ')' { pass1::CollectFieldNumber($1, $3, true); }
  | record_texts '+' RECORD_TEXT_FUNCTION '(' expression ')' { pass1::CollectFieldNumber($3, $5, false); }
  ;

field_list:
    NUMBER KW_AS STRVAR             { CHECKED(pass1::AddField($1, $3)); }
  | field_list ',' NUMBER KW_AS STRVAR { CHECKED(pass1::AddField($3, $5)); }
  ;

/* ---- CLS, COLOR, LOCATE, SCREEN, WIDTH, PSET, PRESET ---- */

screen_statement:
    KW_CLS                          { pass1::WriteCls(); }
  | KW_CLS expression               { CHECKED(pass1::WriteGraphicsCls(&$2)); }
  | KW_COLOR expression             { CHECKED(pass1::WriteColor($2, nullptr, nullptr)); }
  | KW_COLOR expression ',' expression { CHECKED(pass1::WriteColor($2, &$4, nullptr)); }
  | KW_COLOR expression ',' expression ',' expression { CHECKED(pass1::WriteColor($2, &$4, &$6)); }
  | KW_LOCATE screen_coordinate ',' screen_coordinate { CHECKED(pass1::WriteLocate($2, $4)); }
  | KW_LOCATE screen_coordinate ',' screen_coordinate locate_extras { CHECKED(pass1::WriteLocate($2, $4)); }
  | KW_LOCATE screen_coordinate     { CHECKED(pass1::WriteLocateRow($2)); }
  | KW_LOCATE ',' screen_coordinate { CHECKED(pass1::WriteLocateColumn($3)); }
  | KW_LOCATE ',' screen_coordinate locate_extras { CHECKED(pass1::WriteLocateColumn($3)); }
  | KW_LOCATE ',' ',' skipped_arguments { CHECKED(pass1::WriteLocateCursorOnly()); }
  | KW_SCREEN expression            { CHECKED(pass1::WriteScreen($2)); }
  | KW_SCREEN expression screen_extras { CHECKED(pass1::WriteScreen($2)); }
  | KW_WIDTH expression             { CHECKED(pass1::WriteWidth($2)); }
  | KW_WIDTH KW_LPRINT expression   { pass1::WriteWidthPrinter($3); }
  | KW_PSET point                   { CHECKED(pass1::WritePset($2, nullptr)); }
  | KW_PSET point ',' expression    { CHECKED(pass1::WritePset($2, &$4)); }
  | KW_PSET KW_STEP                 { pass1::WritePsetStepWarning(); }
    point pset_color
  | KW_PRESET point                 { CHECKED(pass1::WritePreset($2, nullptr)); }
  | KW_PRESET point ',' expression  { CHECKED(pass1::WritePreset($2, &$4)); }
  | KW_PRESET KW_STEP               { pass1::WritePresetStepWarning(); }
    point preset_color
  | KW_FIGURE_LINE figure_line
  | KW_FIGURE_CIRCLE figure_end ',' expression { pass1::CollectFigureLine(nullptr, $2); }
    circle_options
  | KW_DRAW_MACRO expression         { CHECKED(pass1::WriteDraw($2)); }
  | KW_FIGURE_PAINT figure_end      { pass1::CollectFigureLine(nullptr, $2); }
    paint_options
  | KW_FIGURE_VIEW                  { CHECKED(pass1::WriteViewReset()); }
  | KW_FIGURE_VIEW point '-' point  { pass1::CollectFigureLine(&$2, $4); pass1::NoteViewScreen(false); }
    view_options
  | KW_FIGURE_VIEW KW_SCREEN point '-' point { pass1::CollectFigureLine(&$3, $5); pass1::NoteViewScreen(true); }
    view_options
  | KW_FIGURE_WINDOW                { CHECKED(pass1::WriteWindow(false, nullptr, nullptr)); }
  | KW_FIGURE_WINDOW point '-' point { CHECKED(pass1::WriteWindow(false, &$2, &$4)); }
  | KW_FIGURE_WINDOW KW_SCREEN point '-' point { CHECKED(pass1::WriteWindow(true, &$3, &$5)); }
  | KW_VIEW_PRINT                   { CHECKED(pass1::WriteViewPrint(nullptr, nullptr)); }
  | KW_VIEW_PRINT expression KW_TO expression { CHECKED(pass1::WriteViewPrint(&$2, &$4)); }
  ;

/* EXTEND: LINE [[STEP](x1,y1)]-[STEP](x2,y2)[,[c][,[B|BF][,style]]]; the
   points are collected before the options are read. */
figure_line:
    figure_start figure_end         { pass1::CollectFigureLine(&$1, $2); }
    figure_options
  | UNARY_MINUS figure_end          { pass1::CollectFigureLine(nullptr, $2); }
    figure_options
  ;

figure_start:
    point '-'
  | KW_STEP point '-'               { $$ = $2; pass1::MarkStepPoint($$); }
  ;

figure_end:
    point
  | KW_STEP point                   { $$ = $2; pass1::MarkStepPoint($$); }
  ;

figure_options:
    %empty                          { CHECKED(pass1::WriteFigureLine(nullptr, nullptr, nullptr)); }
  | ',' figure_colour               { CHECKED(pass1::WriteFigureLine(&$2, nullptr, nullptr)); }
  | ',' figure_colour ',' figure_box { CHECKED(pass1::WriteFigureLine(&$2, &$4, nullptr)); }
  | ',' figure_colour ',' figure_box ',' expression { CHECKED(pass1::WriteFigureLine(&$2, &$4, &$6)); }
  ;

figure_colour:
    %empty                          { pass1::MakeAbsentValue($$); }
  | expression
  ;

/* PAINT's paint colour (or tile string), border colour and background. */
paint_options:
    %empty                          { CHECKED(pass1::WritePaint(nullptr, nullptr, nullptr)); }
  | ',' figure_colour               { CHECKED(pass1::WritePaint(&$2, nullptr, nullptr)); }
  | ',' figure_colour ',' figure_colour { CHECKED(pass1::WritePaint(&$2, &$4, nullptr)); }
  | ',' figure_colour ',' figure_colour ',' expression { CHECKED(pass1::WritePaint(&$2, &$4, &$6)); }
  ;

/* VIEW's fill and border colours. */
view_options:
    %empty                          { CHECKED(pass1::WriteView(nullptr, nullptr)); }
  | ',' figure_colour               { CHECKED(pass1::WriteView(&$2, nullptr)); }
  | ',' figure_colour ',' figure_colour { CHECKED(pass1::WriteView(&$2, &$4)); }
  ;

/* CIRCLE's colour, start and end angles and aspect; $-1 is the radius. */
circle_options:
    %empty                          { CHECKED(pass1::WriteFigureCircle($-1, nullptr, nullptr, nullptr, nullptr)); }
  | ',' figure_colour               { CHECKED(pass1::WriteFigureCircle($-1, &$2, nullptr, nullptr, nullptr)); }
  | ',' figure_colour ',' figure_colour { CHECKED(pass1::WriteFigureCircle($-1, &$2, &$4, nullptr, nullptr)); }
  | ',' figure_colour ',' figure_colour ',' figure_colour
                                    { CHECKED(pass1::WriteFigureCircle($-1, &$2, &$4, &$6, nullptr)); }
  | ',' figure_colour ',' figure_colour ',' figure_colour ',' expression
                                    { CHECKED(pass1::WriteFigureCircle($-1, &$2, &$4, &$6, &$8)); }
  ;

figure_box:
    %empty                          { pass1::MakeAbsentValue($$); }
  | NUMVAR
  ;

/* A LOCATE row or column, counted from 1 in GW-BASIC and from 0 in TAVO:
   the expression's lines are held, so that a constant can be loaded as one
   less instead of being counted down. */
screen_coordinate:
                                    { pass1::BeginScreenCoordinate(); }
    expression                      { CHECKED(pass1::MakeScreenCoordinate($$, $2)); }
  ;

/* The parameters after the ones TAVO takes: each is released with its
   warning, before the statement's own line. */
locate_extras:
    ',' expression                  { CHECKED(pass1::DropLocateParameter($$, nullptr, $2)); }
  | locate_extras ',' expression    { CHECKED(pass1::DropLocateParameter($$, &$1, $3)); }
  ;

screen_extras:
    ',' expression                  { CHECKED(pass1::DropScreenParameter($2)); }
  | screen_extras ',' expression    { CHECKED(pass1::DropScreenParameter($3)); }
  ;

/* (x, y): both results travel in one argument list. */
point:
    '(' expression ',' expression ')' { CHECKED(pass1::MakePoint($$, $2, $4)); }
  ;

pset_color:
    %empty                          { CHECKED(pass1::WritePset($0, nullptr)); }
  | ',' expression                  { CHECKED(pass1::WritePset($0, &$2)); }
  ;

preset_color:
    %empty                          { CHECKED(pass1::WritePreset($0, nullptr)); }
  | ',' expression                  { CHECKED(pass1::WritePreset($0, &$2)); }
  ;

/* ---- BEEP, SOUND, POKE, OUT ---- */

device_statement:
    KW_BEEP                         { pass1::WriteBeep(); }
  | KW_SOUND expression ',' expression { CHECKED(pass1::WriteSound($2, $4)); }
  | KW_SOUND expression ',' expression sound_extras { CHECKED(pass1::WriteSound($2, $4)); }
  | KW_PLAY_MUSIC expression        { CHECKED(pass1::WritePlay($2)); }
  | KW_PALETTE_COLOURS              { CHECKED(pass1::WritePalette(nullptr, nullptr)); }
  | KW_PALETTE_COLOURS expression ',' expression { CHECKED(pass1::WritePalette(&$2, &$4)); }
  | KW_PALETTE_COLOURS KW_USING target { CHECKED(pass1::WritePaletteUsing($3)); }
  | KW_PLAY_MUSIC KW_ON             { pass1::WriteNotSupported("PLAY"); }
  | KW_PLAY_MUSIC KW_OFF            { pass1::WriteNotSupported("PLAY"); }
  | KW_PLAY_MUSIC KW_STOP           { pass1::WriteNotSupported("PLAY"); }
  | KW_POKE expression ',' expression { CHECKED(pass1::WritePair("POKE", $2, $4)); }
  | KW_OUT expression ',' expression { CHECKED(pass1::WritePair("OUT", $2, $4)); }
  ;

sound_extras:
    ',' expression                  { CHECKED(pass1::DropSoundParameter($2)); }
  | sound_extras ',' expression     { CHECKED(pass1::DropSoundParameter($3)); }
  ;

/* ---- CHDIR, MKDIR, RMDIR, KILL, NAME, RUN, SHELL, CALL, BLOAD, BSAVE ---- */

system_statement:
    KW_CHDIR expression             { CHECKED(pass1::WriteFileCommand("CHDIR", $2)); }
  | KW_MKDIR expression             { CHECKED(pass1::WriteFileCommand("MKDIR", $2)); }
  | KW_RMDIR expression             { CHECKED(pass1::WriteFileCommand("RMDIR", $2)); }
  | KW_KILL expression              { CHECKED(pass1::WriteFileCommand("KILL", $2)); }
  | KW_NAME expression KW_AS expression { CHECKED(pass1::WriteName($2, $4)); }
  | KW_RUN expression               { pass1::WriteRun($2); }
  | KW_SHELL expression             { CHECKED(pass1::WriteShell($2)); }
  | KW_CALL variable                { pass1::WriteCall($2, false); }
  | KW_CALL variable '(' skipped_arguments ')' { pass1::WriteCall($2, true); }
  | KW_BLOAD expression             { CHECKED(pass1::WriteBload($2, nullptr)); }
  | KW_BLOAD expression ',' expression { CHECKED(pass1::WriteBload($2, &$4)); }
  | KW_BSAVE expression ',' expression ',' expression { CHECKED(pass1::WriteBsave($2, $4, $6)); }
  ;

/* ---- statements TAVO has no form for: the keyword and any arguments ---- */

unsupported_statement:
    unsupported_keyword skipped_arguments { pass1::WriteUnsupportedStatement($1, $2); }
  | program_command skipped_arguments { CHECKED(pass1::WriteProgramCommand($1)); }
  | KW_LINE skipped_arguments       { pass1::WriteNotSupported("LINE"); }
  | KW_KEY key_arguments            { pass1::WriteKeyStatement($1, nullptr, $2); }
  | KW_KEY '(' skipped_arguments ')' skipped_arguments { pass1::WriteKeyStatement($1, &$3, $5); }
  ;

/* KEY's arguments when they do not begin with "(" (KEY ON, KEY 1, "x"). */
key_arguments:
    %empty                          { pass1::StartSkipped($$); }
  | skipped_token skipped_arguments { pass1::StartSkipped($$); pass1::AppendSkipped($$, $$, $1);
                                      $$.count += $2.count; }
  ;

/* The interpreter's own commands in a program (EXTEND). */
program_command:
    KW_SAVE | KW_LOAD | KW_LIST
  ;

unsupported_keyword:
    KW_FIELD | KW_GET | KW_PUT | KW_PUT_HASH | KW_LOCK | KW_UNLOCK | KW_RESET | KW_IOCTL
  | KW_FILES | KW_LSET | KW_RSET | KW_CIRCLE | KW_PAINT | KW_DRAW | KW_PALETTE | KW_VIEW
  | KW_WINDOW | KW_PCOPY | KW_PLAY | KW_PEN | KW_STRIG | KW_TIMER | KW_COM
  | KW_MOTOR | KW_WAIT | KW_DATE_DOLLAR | KW_TIME_DOLLAR | KW_ENVIRON
  ;

/* Arguments that are not translated: any tokens up to the end of the
   statement, with balanced parentheses. The value keeps the first token's
   text and the count of tokens. */
skipped_arguments:
    %empty                          { pass1::StartSkipped($$); }
  | skipped_arguments skipped_item  { pass1::AppendSkipped($$, $1, $2); }
  ;

skipped_item:
    skipped_token
  | '(' skipped_arguments ')'       { $$ = $1; }
  ;

skipped_token:
    NUMBER | STRING | STRVAR | NUMVAR | '=' | '+' | '-' | '*' | '/' | ',' | ';' | '#' | '$'
  | '^' | UNARY_MINUS | ZONE_MARK
  | '<' | '>' | LESS_EQUAL | GREATER_EQUAL | NOT_EQUAL
  | KW_ABS | KW_ACCESS | KW_AND | KW_APPEND | KW_AS | KW_ASC | KW_ATN | KW_BASE | KW_BEEP
  | KW_BLOAD | KW_BSAVE | KW_CALL | KW_CDBL | KW_CHAIN | KW_CHDIR | KW_CHR_DOLLAR | KW_CINT
  | KW_CIRCLE | KW_CLEAR | KW_CLOSE | KW_CLS | KW_COLOR | KW_COM | KW_COMMAND_DOLLAR
  | KW_COMMON | KW_COS | KW_CSNG | KW_CSRLIN | KW_CVD | KW_CVI | KW_CVS | KW_DATA
  | KW_DATE_DOLLAR | KW_DEF | KW_DIM | KW_DRAW | KW_END | KW_ENDIF | KW_ENVIRON | KW_EOF
  | KW_ERASE | KW_ERDEV | KW_ERDEV_DOLLAR | KW_ERL | KW_ERR | KW_ERROR | KW_EXP | KW_EXTERR
  | KW_FIELD | KW_FILES | KW_FIX | KW_FOR | KW_FRE | KW_GET | KW_GOSUB | KW_GOTO
  | KW_HEX_DOLLAR | KW_IF | KW_INKEY_DOLLAR | KW_INP | KW_INPUT_DOLLAR | KW_INSTR | KW_INT
  | KW_IOCTL | KW_IOCTL_DOLLAR | KW_KEY | KW_KILL | KW_LEFT_DOLLAR | KW_LEN | KW_LINE
  | KW_LIST | KW_LOC | KW_LOCATE | KW_LOCK | KW_LOF | KW_LOG | KW_LPOS | KW_LPRINT | KW_LSET
  | KW_MERGE | KW_MID_DOLLAR | KW_MKD_DOLLAR | KW_MKDIR | KW_MKI_DOLLAR | KW_MKS_DOLLAR
  | KW_MOD | KW_MOTOR | KW_NAME | KW_NEXT | KW_OCT_DOLLAR | KW_OFF | KW_ON | KW_OPEN
  | KW_OPTION | KW_OR | KW_OUT | KW_OUTPUT | KW_PAINT | KW_PALETTE | KW_PCOPY | KW_PEEK
  | KW_PEN | KW_PLAY | KW_PMAP | KW_POINT | KW_POKE | KW_POS | KW_PRESET | KW_PRINT
  | KW_PRINT_HASH | KW_PSET | KW_PUT | KW_PUT_HASH | KW_RANDOM | KW_RANDOMIZE | KW_READ
  | KW_REM | KW_RESET | KW_RESTORE | KW_RESUME | KW_RETURN | KW_RIGHT_DOLLAR | KW_RMDIR
  | KW_RND | KW_RSET | KW_RUN | KW_SEG | KW_SCREEN | KW_SGN | KW_SHARED | KW_SHELL | KW_SIN
  | KW_SOUND | KW_SPACE_DOLLAR | KW_SPC | KW_SQR | KW_STEP | KW_STICK | KW_STOP
  | KW_STR_DOLLAR | KW_STRIG | KW_STRING_DOLLAR | KW_SUB | KW_SYSTEM | KW_SWAP | KW_TAB
  | KW_TAN | KW_THEN | KW_TIME_DOLLAR | KW_TIMER | KW_TO | KW_TROFF | KW_TRON | KW_UNLOCK
  | KW_USING | KW_USR | KW_VAL | KW_VARPTR | KW_VARPTR_DOLLAR | KW_VIEW | KW_WAIT | KW_WEND
  | KW_WHILE | KW_WIDTH | KW_WINDOW | KW_WRITE | KW_WRITE_HASH | KW_XOR | KW_NOT | KW_SAVE | KW_LOAD
  | '\\'
  ;

/* ---- expressions ---- */

expression:
    primary
  | expression KW_OR expression     { CHECKED(pass1::ApplyOperator($$, $1, Operator::Or, $3)); }
  | expression KW_XOR expression    { CHECKED(pass1::ApplyOperator($$, $1, Operator::Xor, $3)); }
  | expression KW_AND expression    { CHECKED(pass1::ApplyOperator($$, $1, Operator::And, $3)); }
  | expression '=' expression       { CHECKED(pass1::ApplyOperator($$, $1, Operator::Equal, $3)); }
  | expression '<' expression       { CHECKED(pass1::ApplyOperator($$, $1, Operator::Less, $3)); }
  | expression LESS_EQUAL expression { CHECKED(pass1::ApplyOperator($$, $1, Operator::LessEqual, $3)); }
  | expression '>' expression       { CHECKED(pass1::ApplyOperator($$, $1, Operator::Greater, $3)); }
  | expression GREATER_EQUAL expression { CHECKED(pass1::ApplyOperator($$, $1, Operator::GreaterEqual, $3)); }
  | expression NOT_EQUAL expression { CHECKED(pass1::ApplyOperator($$, $1, Operator::NotEqual, $3)); }
  | expression '+' expression       { CHECKED(pass1::ApplyOperator($$, $1, Operator::Add, $3)); }
  | expression '-' expression       { CHECKED(pass1::ApplyOperator($$, $1, Operator::Subtract, $3)); }
  | expression '*' expression       { CHECKED(pass1::ApplyOperator($$, $1, Operator::Multiply, $3)); }
  | expression '/' expression       { CHECKED(pass1::ApplyOperator($$, $1, Operator::Divide, $3)); }
  | expression '\\' expression      { CHECKED(pass1::DivideIntegers($$, $1, $3)); }
  | expression KW_MOD expression    { CHECKED(pass1::TakeRemainder($$, $1, $3)); }
  | KW_NOT expression               { CHECKED(pass1::NotValue($$, $2)); }
  | expression '^' expression       { CHECKED(pass1::RaiseToPower($$, $1, $3)); }
  | UNARY_MINUS expression          { CHECKED(pass1::NegateValue($$, $2)); }
  ;

primary:
    variable                        { pass1::LoadVariable($$, $1); }
  | NUMBER                          { pass1::LoadConstant($$, $1); }
  | STRING                          { pass1::LoadConstant($$, $1); }
  | ZONE_MARK                       { CHECKED(pass1::MakeZoneMark($$)); }
  | '(' expression ')'              { $$ = $2; $$.parenthesized = true; }
  | variable '(' argument_list ')'  { CHECKED(pass1::ReadElement($$, $1, $3)); }
  | function_name                   { CHECKED(pass1::CallFunction($$, $1.keyword, nullptr)); }
  | function_name '(' argument_list ')' { CHECKED(pass1::CallFunction($$, $1.keyword, &$3)); }
  | RECORD_VALUE_FUNCTION '(' STRVAR ')' { CHECKED(pass1::ReadFieldNumber($$, $1, $3)); }
  | RECORD_VALUE_FUNCTION '(' KW_MID_DOLLAR '(' STRVAR ',' expression ')' ')'
                                    { CHECKED(pass1::ReadFieldSliceNumber($$, $1, $5, $7, nullptr)); }
  | RECORD_VALUE_FUNCTION '(' KW_MID_DOLLAR '(' STRVAR ',' expression ',' expression ')' ')'
                                    { CHECKED(pass1::ReadFieldSliceNumber($$, $1, $5, $7, &$9)); }
  ;

/* Function arguments and array subscripts; "#" is allowed where a file number is. */
argument_list:
    argument                        { pass1::StartArguments($$, $1); }
  | argument_list ',' argument      { pass1::AppendArgument($$, $1, $3); }
  ;

argument:
    expression
  | '#' expression                  { $$ = $2; $$.hashMark = true; }
  ;

/* TIMER, PEN, STRIG and PLAY after ON are the event forms. */
function_name:
    KW_ABS | KW_POS | KW_PEEK | KW_INP | KW_RND | KW_LOC | KW_VARPTR | KW_ASC | KW_LEN
  | KW_VAL | KW_INSTR | KW_POINT | KW_CSRLIN | KW_ERR | KW_ERL | KW_ERDEV
  | KW_EOF | KW_ATN | KW_CDBL | KW_CINT | KW_COS | KW_CSNG | KW_EXP | KW_EXTERR | KW_FIX
  | KW_FRE | KW_INT | KW_LOF | KW_LOG | KW_LPOS | KW_SGN | KW_SIN
  | KW_SPC | KW_SQR | KW_STICK | KW_TAB | KW_TAN | KW_USR | KW_CVI | KW_CVS
  | KW_CVD | KW_SCREEN | KW_PMAP
  | KW_TIMER %prec FUNCTION_NAME_ALONE
  | KW_PEN %prec FUNCTION_NAME_ALONE
  | KW_STRIG %prec FUNCTION_NAME_ALONE
  | KW_PLAY %prec FUNCTION_NAME_ALONE
  | KW_CHR_DOLLAR | KW_STR_DOLLAR | KW_SPACE_DOLLAR | KW_STRING_DOLLAR | KW_LEFT_DOLLAR
  | KW_RIGHT_DOLLAR | KW_MID_DOLLAR | KW_ENVIRON | KW_DATE_DOLLAR | KW_COMMAND_DOLLAR
  | KW_TIME_DOLLAR | KW_INKEY_DOLLAR | KW_HEX_DOLLAR | KW_OCT_DOLLAR | KW_MKS_DOLLAR
  | KW_MKI_DOLLAR | KW_MKD_DOLLAR | KW_INPUT_DOLLAR | KW_VARPTR_DOLLAR | KW_IOCTL_DOLLAR
  | KW_ERDEV_DOLLAR
  ;

%%

void pass1_error(yyscan_t scanner, const char* message) {
  pass1::ReportParserError(scanner, message);
}
