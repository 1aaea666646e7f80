#include "converter/pass1/keywords.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "parser.hpp"

namespace pass1 {

namespace {

struct Keyword {
  std::string_view word;
  int token;
};

// In byte order ("WRITE" before "WRITE#"), each word once.
constexpr Keyword kKeywords[] = {
    {"ABS", KW_ABS},
    {"ACCESS", KW_ACCESS},
    {"AND", KW_AND},
    {"APPEND", KW_APPEND},
    {"AS", KW_AS},
    {"ASC", KW_ASC},
    {"ATN", KW_ATN},
    {"BASE", KW_BASE},
    {"BEEP", KW_BEEP},
    {"BLOAD", KW_BLOAD},
    {"BSAVE", KW_BSAVE},
    {"CALL", KW_CALL},
    {"CALLS", KW_CALL},
    {"CDBL", KW_CDBL},
    {"CHAIN", KW_CHAIN},
    {"CHDIR", KW_CHDIR},
    {"CHR$", KW_CHR_DOLLAR},
    {"CINT", KW_CINT},
    {"CIRCLE", KW_CIRCLE},
    {"CLEAR", KW_CLEAR},
    {"CLOSE", KW_CLOSE},
    {"CLS", KW_CLS},
    {"COLOR", KW_COLOR},
    {"COM", KW_COM},
    {"COMMAND$", KW_COMMAND_DOLLAR},
    {"COMMON", KW_COMMON},
    {"COS", KW_COS},
    {"CSNG", KW_CSNG},
    {"CSRLIN", KW_CSRLIN},
    {"CVD", KW_CVD},
    {"CVI", KW_CVI},
    {"CVS", KW_CVS},
    {"DATA", KW_DATA},
    {"DATE$", KW_DATE_DOLLAR},
    {"DEF", KW_DEF},
    {"DIM", KW_DIM},
    {"DRAW", KW_DRAW},
    {"ELSE", KW_ELSE},
    {"END", KW_END},
    {"ENDIF", KW_ENDIF},
    {"ENVIRON", KW_ENVIRON},
    {"ENVIRON$", KW_ENVIRON},
    {"EOF", KW_EOF},
    {"ERASE", KW_ERASE},
    {"ERDEV", KW_ERDEV},
    {"ERDEV$", KW_ERDEV_DOLLAR},
    {"ERL", KW_ERL},
    {"ERR", KW_ERR},
    {"ERROR", KW_ERROR},
    {"EXP", KW_EXP},
    {"EXTERR", KW_EXTERR},
    {"FIELD", KW_FIELD},
    {"FILES", KW_FILES},
    {"FIX", KW_FIX},
    {"FOR", KW_FOR},
    {"FRE", KW_FRE},
    {"GET", KW_GET},
    {"GOSUB", KW_GOSUB},
    {"GOTO", KW_GOTO},
    {"HEX$", KW_HEX_DOLLAR},
    {"IF", KW_IF},
    {"INKEY$", KW_INKEY_DOLLAR},
    {"INP", KW_INP},
    {"INPUT", KW_INPUT},
    {"INPUT#", KW_INPUT_HASH},
    {"INPUT$", KW_INPUT_DOLLAR},
    {"INSTR", KW_INSTR},
    {"INT", KW_INT},
    {"IOCTL", KW_IOCTL},
    {"IOCTL$", KW_IOCTL_DOLLAR},
    {"KEY", KW_KEY},
    {"KILL", KW_KILL},
    {"LEFT$", KW_LEFT_DOLLAR},
    {"LEN", KW_LEN},
    {"LINE", KW_LINE},
    {"LIST", KW_LIST},
    {"LOC", KW_LOC},
    {"LOCATE", KW_LOCATE},
    {"LOCK", KW_LOCK},
    {"LOF", KW_LOF},
    {"LOG", KW_LOG},
    {"LPOS", KW_LPOS},
    {"LPRINT", KW_LPRINT},
    {"LSET", KW_LSET},
    {"MERGE", KW_MERGE},
    {"MID$", KW_MID_DOLLAR},
    {"MKD$", KW_MKD_DOLLAR},
    {"MKDIR", KW_MKDIR},
    {"MKI$", KW_MKI_DOLLAR},
    {"MKS$", KW_MKS_DOLLAR},
    {"MOD", KW_MOD},
    {"MOTOR", KW_MOTOR},
    {"NAME", KW_NAME},
    {"NEXT", KW_NEXT},
    {"OCT$", KW_OCT_DOLLAR},
    {"OFF", KW_OFF},
    {"ON", KW_ON},
    {"OPEN", KW_OPEN},
    {"OPTION", KW_OPTION},
    {"OR", KW_OR},
    {"OUT", KW_OUT},
    {"OUTPUT", KW_OUTPUT},
    {"PAINT", KW_PAINT},
    {"PALETTE", KW_PALETTE},
    {"PCOPY", KW_PCOPY},
    {"PEEK", KW_PEEK},
    {"PEN", KW_PEN},
    {"PLAY", KW_PLAY},
    {"PMAP", KW_PMAP},
    {"POINT", KW_POINT},
    {"POKE", KW_POKE},
    {"POS", KW_POS},
    {"PRESET", KW_PRESET},
    {"PRINT", KW_PRINT},
    {"PRINT#", KW_PRINT_HASH},
    {"PSET", KW_PSET},
    {"PUT", KW_PUT},
    {"PUT#", KW_PUT_HASH},
    {"RANDOM", KW_RANDOM},
    {"RANDOMIZE", KW_RANDOMIZE},
    {"READ", KW_READ},
    {"REM", KW_REM},
    {"RESET", KW_RESET},
    {"RESTORE", KW_RESTORE},
    {"RESUME", KW_RESUME},
    {"RETURN", KW_RETURN},
    {"RIGHT$", KW_RIGHT_DOLLAR},
    {"RMDIR", KW_RMDIR},
    {"RND", KW_RND},
    {"RSET", KW_RSET},
    {"RUN", KW_RUN},
    {"SCREEN", KW_SCREEN},
    {"SEG", KW_SEG},
    {"SGN", KW_SGN},
    {"SHARED", KW_SHARED},
    {"SHELL", KW_SHELL},
    {"SIN", KW_SIN},
    {"SOUND", KW_SOUND},
    {"SPACE$", KW_SPACE_DOLLAR},
    {"SPC", KW_SPC},
    {"SQR", KW_SQR},
    {"STEP", KW_STEP},
    {"STICK", KW_STICK},
    {"STOP", KW_STOP},
    {"STR$", KW_STR_DOLLAR},
    {"STRIG", KW_STRIG},
    {"STRING$", KW_STRING_DOLLAR},
    {"SUB", KW_SUB},
    {"SWAP", KW_SWAP},
    {"SYSTEM", KW_SYSTEM},
    {"TAB", KW_TAB},
    {"TAN", KW_TAN},
    {"THEN", KW_THEN},
    {"TIME$", KW_TIME_DOLLAR},
    {"TIMER", KW_TIMER},
    {"TO", KW_TO},
    {"TROFF", KW_TROFF},
    {"TRON", KW_TRON},
    {"UNLOCK", KW_UNLOCK},
    {"USING", KW_USING},
    {"USR0", KW_USR},
    {"USR1", KW_USR},
    {"USR2", KW_USR},
    {"USR3", KW_USR},
    {"USR4", KW_USR},
    {"USR5", KW_USR},
    {"USR6", KW_USR},
    {"USR7", KW_USR},
    {"USR8", KW_USR},
    {"USR9", KW_USR},
    {"VAL", KW_VAL},
    {"VARPTR", KW_VARPTR},
    {"VARPTR$", KW_VARPTR_DOLLAR},
    {"VIEW", KW_VIEW},
    {"WAIT", KW_WAIT},
    {"WEND", KW_WEND},
    {"WHILE", KW_WHILE},
    {"WIDTH", KW_WIDTH},
    {"WINDOW", KW_WINDOW},
    {"WRITE", KW_WRITE},
    {"WRITE#", KW_WRITE_HASH},
    {"XOR", KW_XOR},
};

static_assert(sizeof kKeywords / sizeof kKeywords[0] == 182, "the keyword list has 182 words");
constexpr bool WordBefore(const Keyword& a, const Keyword& b) { return a.word < b.word; }
static_assert(std::is_sorted(std::begin(kKeywords), std::end(kKeywords), WordBefore) &&
                  std::adjacent_find(std::begin(kKeywords), std::end(kKeywords),
                                     [](const Keyword& a, const Keyword& b) { return a.word == b.word; }) ==
                      std::end(kKeywords),
              "the keyword list is in byte order, each word once");

constexpr bool WordsBeginWithLetters() {
  for (const Keyword& keyword : kKeywords)
    if (keyword.word.empty() || keyword.word[0] < 'A' || keyword.word[0] > 'Z') return false;
  return true;
}
static_assert(WordsBeginWithLetters(), "every keyword begins with a capital letter");

// For each first letter, where its words begin in the list (the words of
// letter c run from kFirstOfLetter[c - 'A'] to kFirstOfLetter[c - 'A' + 1]).
constexpr std::array<unsigned char, 27> FirstOfLetters() {
  std::array<unsigned char, 27> first{};
  size_t entry = 0;
  constexpr size_t kCount = sizeof kKeywords / sizeof kKeywords[0];
  for (size_t letter = 0; letter < 27; ++letter) {
    while (entry < kCount && static_cast<size_t>(kKeywords[entry].word[0] - 'A') < letter) ++entry;
    first[letter] = static_cast<unsigned char>(entry);
  }
  return first;
}
constexpr std::array<unsigned char, 27> kFirstOfLetter = FirstOfLetters();

// The functions that are a value without an argument list.
constexpr int kValueKeywords[] = {
    KW_CSRLIN, KW_ERR,  KW_ERL,    KW_ERDEV,          KW_ERDEV_DOLLAR, KW_INKEY_DOLLAR,
    KW_DATE_DOLLAR, KW_TIME_DOLLAR, KW_TIMER, KW_COMMAND_DOLLAR, KW_RND,
};

}  // namespace

int KeywordToken(std::string_view upperText) {
  // Only the words of the text's first letter are compared, those of its length.
  if (upperText.empty() || upperText[0] < 'A' || upperText[0] > 'Z') return 0;
  const size_t letter = static_cast<size_t>(upperText[0] - 'A');
  const size_t size = upperText.size();
  for (size_t i = kFirstOfLetter[letter]; i < kFirstOfLetter[letter + 1]; ++i) {
    const std::string_view word = kKeywords[i].word;
    if (word.size() == size && std::memcmp(word.data(), upperText.data(), size) == 0) return kKeywords[i].token;
  }
  return 0;
}

bool IsValueKeyword(int token) {
  for (int value : kValueKeywords)
    if (value == token) return true;
  return false;
}

}  // namespace pass1
