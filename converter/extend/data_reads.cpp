// READ past the last DATA item, and RESTORE n. The translation lays every
// DATA item out before the first statement, so it knows them all: in a
// program whose text has a READ, TAVO_YN holds their number (set after the
// DATA lines), TAVO_YC counts the items read, and a READ with nothing left
// stops with GW-BASIC's "Out of DATA in N" (or raises error 4 under a
// trap) where TAVO would read whatever memory follows. RESTORE sets the
// count back to 0; RESTORE n goes to the first item of the first DATA line
// from n on: the routine TAVO_RESTORE restores and reads the items before
// it (their types are known), and CLEAR restores too, as in GW-BASIC.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/extend/program_text.h"
#include "converter/pass1/output.h"
#include "converter/pass1/symbol_list.h"

namespace pass1 {

namespace {

constexpr char kRestoreLabel[] = "TAVO_RESTORE:";
constexpr char kRestoredLabel[] = "TAVO_RESTORED:";

std::string TargetLabel(long line) { return "TAVO_YR" + std::to_string(line) + ":"; }

// The number of items before the first one of a DATA line from `line` on.
int ItemsBefore(long line) {
  const std::vector<DataItem>& items = Extend().dataReads.items;
  int count = 0;
  while (count < static_cast<int>(items.size()) && items[count].line < line) ++count;
  return count;
}

// Reads the items from `from` to `to` (not included) into cells of their
// types, a run of one type in a loop counted in TAVO_YC; `count` is what
// TAVO_YC holds (-1 when unknown).
std::string SkipLines(int from, int to, int& loops, int& count) {
  const std::vector<DataItem>& items = Extend().dataReads.items;
  std::string text;
  for (int at = from; at < to;) {
    int end = at;
    while (end < to && items[end].isString == items[at].isString) ++end;
    const char* cell = items[at].isString ? "TAVO_YX$" : "TAVO_YX@";
    if (end - at == 1) {
      text += std::string("READ ") + cell + "\n";
    } else {
      std::string loop = "TAVO_YL" + std::to_string(++loops) + ":";
      EnterName(loop);
      if (count != at) text += "TAVO_YC = " + std::to_string(at) + "\n";
      text += loop + "\nREAD " + cell + "\nTAVO_YC = TAVO_YC + 1\n";
      text += "IF TAVO_YC < " + std::to_string(end) + " THEN\nGOTO " + loop + "\nENDIF\n";
      count = end;
    }
    at = end;
  }
  return text;
}

}  // namespace

void FindDataReads(std::string_view text) {
  if (!Extend().on) return;
  ScanProgramCode(text, [text](size_t at) {
    if (!WordStart(text, at) || !WordAt(text, at, "READ")) return true;
    Extend().dataReads.used = true;
    return false;
  });
}

void NoteDataItem(std::string_view line) {
  if (!Extend().dataReads.used) return;
  DataItem item;
  item.line = std::strtol(Extend().lineNumber.c_str(), nullptr, 10);
  item.isString = line.substr(0, 6) == "DATA \"";
  Extend().dataReads.items.push_back(item);
}

void CountDataRead() {
  if (!Extend().dataReads.used) return;
  Extend().dataReads.counted = true;
  WriteText("IF TAVO_YC >= TAVO_YN THEN\n");
  RaiseError("4");
  WriteText("ENDIF\n");
  WriteText("TAVO_YC = TAVO_YC + 1\n");
}

bool WriteCountedRestore() {
  if (!Extend().dataReads.used) return false;
  WriteText("RESTORE\nTAVO_YC = 0\n");
  return true;
}

bool WriteCountedRestoreToLine(const char* line) {
  if (!Extend().dataReads.used) return false;
  long number = std::strtol(line, nullptr, 10);
  std::vector<long>& targets = Extend().dataReads.targets;
  if (std::find(targets.begin(), targets.end(), number) == targets.end()) targets.push_back(number);
  const std::string label = TargetLabel(number);
  EnterName(label);
  WriteFormat("GOSUB %s\n", label.c_str());
  return true;
}

std::string DataCountLines() {
  const DataReadState& reads = Extend().dataReads;
  if (!reads.used || (!reads.counted && reads.targets.empty())) return "";
  return "TAVO_YN = " + std::to_string(reads.items.size()) + "\n";
}

std::string DataRestartLines() {
  if (!Extend().dataReads.used) return "";
  return "RESTORE\nTAVO_YC = 0\n";
}

// Each RESTORE n sets its item's place TAVO_YT and goes to TAVO_RESTORE,
// which reads the items before the farthest place and stops at TAVO_YT.
std::string RestoreRoutineText() {
  const DataReadState& reads = Extend().dataReads;
  if (reads.targets.empty()) return "";
  std::vector<int> places;
  std::string text;
  for (long line : reads.targets) {
    int place = ItemsBefore(line);
    places.push_back(place);
    text += TargetLabel(line) + "\nTAVO_YT = " + std::to_string(place) + "\nGOTO " + kRestoreLabel + "\n";
  }
  EnterName(kRestoreLabel);
  EnterName(kRestoredLabel);
  std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  text += std::string(kRestoreLabel) + "\nRESTORE\n";
  int loops = 0;
  int from = 0;
  int count = -1;
  for (int place : places) {
    text += SkipLines(from, place, loops, count);
    if (count != place) text += "TAVO_YC = " + std::to_string(place) + "\n";
    count = place;
    text += "IF TAVO_YT = " + std::to_string(place) + " THEN\nGOTO " + kRestoredLabel + "\nENDIF\n";
    from = place;
  }
  text += std::string(kRestoredLabel) + "\nRETURN\n";
  return text;
}

}  // namespace pass1
