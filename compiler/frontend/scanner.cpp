// One source line: read, normalised so that every token stands between
// blanks, split into at most 30 tokens, then compiled step by step.
#include "compiler/frontend/scanner.h"

#include <utility>

#include "compiler/codegen/codegen.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/frontend/classify.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/frontend/token_codes.h"
#include "compiler/output/debug_file.h"

namespace tavoc {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The characters that pair with an operator before them ("<=", "<>", ">=").
bool PairsWithOperator(char c) { return c == '=' || c == '>' || c == '<'; }

// The statement-order flags after a line: DIM is legal only before every
// statement but SUB, DIM and REM; DATA also after DIMs; SUB only first.
void UpdateStatementOrder(CompileState& state) {
  uint8_t first = state.tokens.Code[1];
  int count = state.tokens.EndIndex;
  bool empty = count <= 0;
  if (first != kKeywordSub) state.SubAllowed = false;
  if (!(first == kKeywordDim || first == kKeywordSub || first == kKeywordRem || empty)) {
    state.DimAllowed = false;
  }
  if (!(first == kKeywordData || first == kKeywordSub || first == kKeywordDim ||
        first == kKeywordRem || empty)) {
    state.DataAllowed = false;
  }
}

}  // namespace

void CompileLine(CompileState& state) {
  LineTokens& tokens = state.tokens;
  if (!state.source.ReadLine(tokens.NextLine, LineTokens::kRawLineLimit)) {
    if (state.options.ListAll) MessageOut(state, "      ** End of source file", false);
    state.StopFlag = true;
    state.source.Close();
    return;
  }
  ++state.LineNumber;
  tokens.RawLine.swap(tokens.NextLine);
  if (state.options.ListAll) EchoLine(state);

  // Slot 1 starts as REM so that a line without tokens compiles to nothing;
  // codes left from the previous line are cleared.
  tokens.Code.fill(0);
  tokens.Code[1] = kKeywordRem;
  tokens.EndIndex = 1;
  tokens.KeyToken = 0;
  tokens.FirstIsRem = false;
  state.data.SubscriptTable.clear();

  NormalizeLine(state);
  SplitTokens(state);
  if (!tokens.FirstIsRem) {
    ClassifyTokens(state);
    if (tokens.Code[1] == kKeywordData) {
      CompileData(state);
    } else {
      if (tokens.Code[1] == kKeywordRem) tokens.EndIndex = 1;
      if (tokens.Code[2] == kKeywordRem) tokens.EndIndex = 2;
      // The line record (and NOP) comes before the line's labels are
      // defined; lines whose first token is REM and DATA lines ended above
      // and get none.
      if (state.options.DebugInfo) DebugLineRecord(state);
      DefineSymbols(state);
      BindArrayReferences(state);
      DropLeadingLabel(state);
      ChooseKeyToken(state);
      if (state.options.DebugInfo) DebugClassByte(state);
      StatementDispatcher(state);
    }
  }
  UpdateStatementOrder(state);
  ShowLineNumber(state);
}

void NormalizeLine(CompileState& state) {
  LineTokens& tokens = state.tokens;
  std::string& raw = tokens.RawLine;
  // The text is built in a local buffer and copied to NormalizedLine at the
  // end. A character adds at most four to it ("<=" becomes " <= ") and at
  // most kLineCharacterLimit + 1 are handled. Only the first byte is cleared
  // (for the compiler's uninitialised-use check): clearing all of it on every
  // line cost as much as the rest of the step.
  char out[4 * (LineTokens::kLineCharacterLimit + 1)];
  out[0] = '\0';
  size_t length = 0;
  auto put = [&out, &length](char c) { out[length++] = c; };
  char* source = raw.data();
  size_t size = raw.size();
  bool inQuote = false;
  size_t handled = 0;
  auto next = [source, size](size_t i) { return i + 1 < size ? source[i + 1] : '\0'; };

  for (size_t i = 0; i < size && source[i] != '\0'; ++i) {
    char c = source[i];
    if (c == '"') {
      if (inQuote) {
        put('"');
        put(' ');
      } else {
        put(' ');
        put('"');
      }
      inQuote = !inQuote;
    } else if (inQuote) {
      put(c);
    } else {
      switch (c) {
        case '(': case ')': case ',': case '\t': case '\n':
          put(' ');
          break;
        case ':': case '&': case '@':
          // "&HEX" and "&BIN" constants stay together: no blank after '&'
          // when a letter above 'A' follows.
          put(c);
          if (!(c == '&' && next(i) > 'A')) put(' ');
          break;
        case '=': case '*': case '/': case '+': case '<': case '>': case ';':
          // An operator stands alone, or pairs with a following '=', '>' or
          // '<' into one two-character operator ("<=", "<>", ">=").
          put(' ');
          put(c);
          if (PairsWithOperator(next(i))) {
            put(next(i));
            ++i;
          }
          put(' ');
          break;
        case '-':
          // A minus directly before a digit or point is the sign of a number.
          if (length > 0 && out[length - 1] != ' ') put(' ');
          put('-');
          if (!IsDigit(next(i)) && next(i) != '.') put(' ');
          break;
        case '#':
          // "PRINT #1" and "PRINT#1" both give "PRINT# 1": the blanks before
          // the '#' are taken back so the keyword is one token.
          for (size_t j = i; j > 0 && source[j - 1] == ' ' && length > 0; --j) --length;
          put('#');
          put(' ');
          break;
        default:
          if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
            source[i] = c;
          }
          put(c);
          break;
      }
    }

    if (++handled == LineTokens::kLineCharacterLimit + 1) {
      EchoUnlessListed(state);
      raw.resize(LineTokens::kTokenCharacterLimit);
      raw += '\n';
      MessageOut(state, "      ** E005 ** Too many characters in source line", true);
      CountError(state);
      break;
    }
  }
  tokens.NormalizedLine.assign(std::string_view(out, length));

  if (inQuote && tokens.NormalizedLine.find("REM") == std::string::npos) {
    EchoUnlessListed(state);
    MessageOut(state, "      ** E006 ** Unmatched Quote ('\"') in source line", true);
    CountError(state);
  }
}

void SplitTokens(CompileState& state) {
  LineTokens& tokens = state.tokens;
  const std::string& line = tokens.NormalizedLine;
  tokens.EndIndex = 1;
  if (line.compare(0, 3, "REM") == 0) return;

  bool betweenTokens = true;
  bool inQuote = false;
  bool tokenOpen = false;
  size_t start = 0;
  size_t count = 0;
  auto closeToken = [&](size_t end) {
    tokens.Text[tokens.EndIndex].assign(line, start, end - start);
    ++tokens.EndIndex;
    tokenOpen = false;
  };

  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (inQuote) {
      ++count;
      if (c == '"') inQuote = false;
    } else if (c == ' ') {
      if (!betweenTokens) {
        closeToken(i);
        betweenTokens = true;
      }
    } else {
      if (c == '"') inQuote = true;
      if (betweenTokens) {
        start = i;
        count = 1;
        betweenTokens = false;
        tokenOpen = true;
      } else {
        ++count;
      }
    }

    if (tokenOpen && count > LineTokens::kTokenCharacterLimit) {
      EchoUnlessListed(state);
      MessageOut(state, "      ** E007 ** Token in source line > 82 characters long", true);
      CountError(state);
      tokenOpen = false;
      break;
    }
    if (tokens.EndIndex > LineTokens::kMaxTokens) {
      tokenOpen = false;
      bool lineEnds = i + 1 >= line.size();
      if (tokens.Text[1] == "REM" || tokens.Text[1] == "rem" || lineEnds) break;
      EchoUnlessListed(state);
      MessageOut(state, "      ** E008 ** More than 30 tokens in source line", true);
      CountError(state);
      break;
    }
  }
  // A token that runs to the end of the text (a last line without line
  // end, a line cut by E005) is still a token; an unmatched quote (E006)
  // is not.
  if (tokenOpen && !inQuote) closeToken(line.size());

  tokens.FirstIsRem = tokens.EndIndex > 1 && tokens.Text[1] == "REM";
}

void DropLeadingLabel(CompileState& state) {
  LineTokens& tokens = state.tokens;
  if (tokens.Code[1] == kLabel) {
    for (int slot = 2; slot < tokens.EndIndex; ++slot) {
      tokens.Text[slot - 1] = std::move(tokens.Text[slot]);
      tokens.Code[slot - 1] = tokens.Code[slot];
    }
    --tokens.EndIndex;
  }
  --tokens.EndIndex;
}

void ChooseKeyToken(CompileState& state) {
  LineTokens& tokens = state.tokens;
  tokens.KeyToken = 0;
  for (int slot = tokens.TokenCount(); slot >= 1; --slot) {
    if (tokens.Code[slot] < kIntCon) {
      tokens.KeyToken = static_cast<uint16_t>(slot);
      break;
    }
  }
  if (tokens.KeyToken == 0 && tokens.TokenCount() > 0) {
    ReportError(state, "      ** E012 ** No keywords in source line **");
  }
}

}  // namespace tavoc
