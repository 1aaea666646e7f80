// Golden case files of pass 2: named sections of text, one case per file.
//
//   # what the case shows
//   --- options          pass-2 options (NOCOMMENTS NOWARNINGS NOERRORS), optional
//   --- tmp              NAME.TMP as pass 1 writes it (written with CR LF)
//   --- lbl              NAME.LBL; without this section the file is missing
//   --- bas              NAME.BAS; "--- bas-noeol" leaves off the last line end
//   --- tav              expected NAME.TAV: "^I" for a tab, "$" ends each line
//   --- exit             expected exit code, optional (default 0)
//   --- stderr           expected standard error, optional
#pragma once

#include <map>
#include <string>

struct CaseFile {
  std::string path;
  std::string description;
  std::map<std::string, std::string> sections;  // name -> text, lines ending in '\n'

  bool Has(const std::string& name) const { return sections.count(name) != 0; }
  const std::string& Section(const std::string& name) const;
};

bool ReadCaseFile(const std::string& path, CaseFile& file);

// The expected-output notation: "^I" is a tab and every line ends in "$".
std::string EncodeExpected(const std::string& text);

// Rewrites the "tav" section of the case file with `actual` (after a reviewed change).
bool RewriteExpected(const CaseFile& file, const std::string& actual);
