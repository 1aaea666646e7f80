#include "converter/pass2/pass2.h"

#include <cstdio>
#include <string>

#include "converter/pass2/group_reader.h"
#include "converter/pass2/group_writer.h"
#include "converter/pass2/optimizer.h"
#include "converter/pass2/progress_screen.h"
#include "converter/pass2/source_copy.h"
#include "host/text_file.h"

namespace gwt2 {

namespace {

constexpr int kArgumentCount = 9;
constexpr char kPassMarker[] = "gwt2";
constexpr char kBanner[] = "GWT2 1.0  GW-BASIC to TAVO converter, pass 2: optimizer";
// Lines of NAME.LBL are read in pieces of at most this many characters.
constexpr size_t kLabelLine = 79;

// The command-line arguments in their fixed order.
struct Pass2Files {
  std::string intermediate;  // NAME.TMP
  std::string output;        // NAME.TAV
  std::string source;        // NAME.BAS
  std::string labels;        // NAME.LBL
};

Pass2Options ReadOptions(const char* const* optionArguments) {
  Pass2Options options;
  for (int i = 0; i < 3; ++i) {
    const std::string option = optionArguments[i];
    if (option == "NOCOMMENTS") options.noComments = true;
    if (option == "NOWARNINGS") options.noWarnings = true;
    if (option == "NOERRORS") options.noErrors = true;
  }
  return options;
}

LabelRefList ReadLabelRefList(host::TextReader& reader) {
  LabelRefList references;
  std::string line;
  while (reader.ReadLine(line, kLabelLine)) {
    if (!line.empty() && line.back() == '\n') line.pop_back();
    references.insert(line);
  }
  return references;
}

// Reads, rewrites and writes every group; returns the exit code. The
// scanner reads `text` in place (and gives it back as it was).
int ConvertGroups(std::string& text, host::TextReader& source, host::TextWriter& output,
                  const LabelRefList& references, const Pass2Options& options, ProgressScreen& screen) {
  Scanner scanner(text, options.extend);
  GroupReader reader(scanner, output, options.noWarnings);
  SourceCopier copier(source, output, options.extend);
  GroupWriter writer(output);
  LineGroup group;
  for (long count = 1;; ++count) {
    screen.ShowCount(count);
    switch (reader.ReadGroup(group)) {
      case ReadStatus::NoMoreGroups:
        return kExitSuccess;
      case ReadStatus::TooManyTokens:
        output.Write("Too many tokens on source line\n");
        return kExitTooManyTokens;
      case ReadStatus::TokenTooLong:
        std::fprintf(stderr, "yylex: %s\n", "Token buffer overflow");
        return kExitFailure;
      case ReadStatus::Group:
        break;
    }
    if (!options.noComments) {
      const std::string& first = group.records.front().TextAt(0);
      copier.CopyUpTo(group.records.front().Empty() ? 0 : GroupNumber(first), writer.Level());
    }
    OptimizeGroup(group, options, references);
    writer.WriteGroup(group);
  }
}

int RunWithFiles(const Pass2Files& files, const Pass2Options& options, ProgressScreen& screen) {
  // NAME.TAV never lands on one of the files this pass reads.
  host::InputFiles inputs;
  for (const std::string* input : {&files.intermediate, &files.labels, &files.source}) inputs.Add(*input);
  host::TextWriter output;
  if (output.Create(files.output, inputs) != host::OutputPlace::kFree) {
    std::fprintf(stderr, "Fatal Error--Can't create output file %s\n", files.output.c_str());
    if (!output.ClashingInput().empty())
      std::fprintf(stderr, "%s\n", host::SameFileText(files.output, output.ClashingInput()).c_str());
    return kExitFailure;
  }
  // Every way out of this function closes NAME.TAV (at the latest on leaving it).
  output.CollectWrites();
  host::TextReader labels, source;
  if (!labels.Open(files.labels)) {
    output.Write("Fatal Error--Can't open symbol table file\n");
    return kExitNoLabelFile;
  }
  // The whole of NAME.TMP, line ends folded to '\n'.
  std::string text;
  if (!host::ReadWholeText(files.intermediate, text)) {
    output.Write("Fatal Error--Can't open input file " + files.intermediate + "\n");
    return kExitFailure;
  }
  // The source is only read for its REM copies.
  if (!options.noComments && !source.Open(files.source)) {
    output.Write("Fatal Error--Can't open source file " + files.source + "\n");
    return kExitFailure;
  }
  const LabelRefList references = ReadLabelRefList(labels);
  int code = ConvertGroups(text, source, output, references, options, screen);
  if (!output.Close()) {
    // A program cut short must not pass for the converted one.
    output.Discard();
    std::fprintf(stderr, "Error writing file %s\n", files.output.c_str());
    return kExitFailure;
  }
  return code;
}

}  // namespace

int RunPass2(int argc, const char* const* argv) {
  // "EXTEND" before the marker: the input holds the extended translations.
  const bool extend = argc == kArgumentCount + 1 && std::string(argv[kArgumentCount - 1]) == "EXTEND";
  if ((argc != kArgumentCount && !extend) || std::string(argv[argc - 1]) != kPassMarker) {
    std::fputs("Run GWTRANS to convert GWBASIC programs to TAVO format\n", stdout);
    return kExitFailure;
  }
  const Pass2Files files{argv[1], argv[2], argv[3], argv[4]};
  Pass2Options options = ReadOptions(argv + 5);
  options.extend = extend;
  ProgressScreen screen;
  screen.Begin(kBanner);
  int code = RunWithFiles(files, options, screen);
  screen.End();
  return code;
}

}  // namespace gwt2
