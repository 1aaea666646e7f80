// The GW-BASIC keyword list of the pass-1 scanner: 182 words, each with its
// parser token. CALL and CALLS share a token, so do ENVIRON and ENVIRON$,
// and so do USR0 to USR9.
#pragma once

#include <string_view>

namespace pass1 {

// The token of `upperText` (already upper-cased) when it is a keyword, else 0.
// The whole text is compared, so PRINTA is no keyword.
int KeywordToken(std::string_view upperText);

}  // namespace pass1
