// The GW-BASIC keyword list of the pass-1 scanner: 182 words, each with its
// parser token. CALL and CALLS share a token, so do ENVIRON and ENVIRON$,
// and so do USR0 to USR9.
#pragma once

#include <string_view>

namespace pass1 {

// The token of `upperText` (already upper-cased) when it is a keyword, else 0.
// The whole text is compared, so PRINTA is no keyword.
int KeywordToken(std::string_view upperText);

// True for the keywords that are a value by themselves (CSRLIN, TIMER, RND,
// INKEY$ and the like): a "-" after one of them is a subtraction, as after a
// variable.
bool IsValueKeyword(int token);

}  // namespace pass1
