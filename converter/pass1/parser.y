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
#include "converter/pass1/arrays.h"
#include "converter/pass1/assignment.h"
#include "converter/pass1/expressions.h"
#include "converter/pass1/functions.h"
#include "converter/pass1/program_lines.h"
#include "converter/pass1/simple_statements.h"

int pass1_lex(PASS1_STYPE* value, yyscan_t scanner);
void pass1_error(yyscan_t scanner, const char* message);

// The parser's stack holds at most 150 states; the one that would be the
// 151st ends the parse. (Bison stops when its array is full, so the array
// has one entry more.) The array is never grown or moved.
#define YYINITDEPTH 151
#define YYMAXDEPTH 151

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

%token LINENUM NUMBER STRING STRVAR NUMVAR REMARK EOS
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

/* Operators, from the lowest precedence to the highest. */
%left KW_OR
%left KW_XOR
%left KW_AND
%right '='
%left '<' LESS_EQUAL '>' GREATER_EQUAL NOT_EQUAL
%left '+' '-'
%left '*' '/'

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

statement:
    EOS                             { pass1::EndStatement(); }
  | simple_statement EOS            { pass1::EndStatement(); }
  ;

simple_statement:
    assignment
  | jump_statement
  | end_statement
  | comment
  | dim_statement
  ;

/* ---- assignment: target = expression, target = -expression ---- */

assignment:
    target '=' expression           { CHECKED(pass1::Assign($1, $3)); }
  | target '=' '-' expression       { CHECKED(pass1::AssignNegated($1, $4)); }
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
  | bound_list ',' NUMBER           { CHECKED(pass1::StoreArrayBound($3)); }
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
  ;

primary:
    variable                        { pass1::LoadVariable($$, $1); }
  | NUMBER                          { pass1::LoadConstant($$, $1); }
  | STRING                          { pass1::LoadConstant($$, $1); }
  | '(' expression ')'              { $$ = $2; }
  | variable '(' argument_list ')'  { CHECKED(pass1::ReadElement($$, $1, $3)); }
  | function_name                   { CHECKED(pass1::CallFunction($$, $1.keyword, nullptr)); }
  | function_name '(' argument_list ')' { CHECKED(pass1::CallFunction($$, $1.keyword, &$3)); }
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

function_name:
    KW_ABS | KW_POS | KW_PEEK | KW_INP | KW_RND | KW_LOC | KW_VARPTR | KW_ASC | KW_LEN
  | KW_VAL | KW_INSTR | KW_POINT | KW_CSRLIN | KW_ERR | KW_TIMER | KW_ERL | KW_ERDEV
  | KW_EOF | KW_ATN | KW_CDBL | KW_CINT | KW_COS | KW_CSNG | KW_EXP | KW_EXTERR | KW_FIX
  | KW_FRE | KW_INT | KW_LOF | KW_LOG | KW_LPOS | KW_PEN | KW_PLAY | KW_SGN | KW_SIN
  | KW_SPC | KW_SQR | KW_STICK | KW_STRIG | KW_TAB | KW_TAN | KW_USR | KW_CVI | KW_CVS
  | KW_CVD | KW_SCREEN | KW_PMAP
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
