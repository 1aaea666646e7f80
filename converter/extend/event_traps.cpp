// The event traps: ON KEY(n) GOSUB, KEY(n) ON/OFF/STOP, ON TIMER(n) GOSUB,
// TIMER ON/OFF/STOP, GW-BASIC's TIMER in seconds, and the joystick's STICK,
// STRIG and STRIG ON/OFF for a machine without one.
//
// GW-BASIC looks for events between statements. The translation looks at
// the start of each GW-BASIC line and after each statement that a ":"
// ends (not between the statements of an IF's THEN or ELSE), and only
// while a trap is on or stopped
// (TAVO_EV counts those): "IF TAVO_EV > 0 THEN GOSUB TAVO_EVENTS". A
// program whose text has no KEY(n) and no ON TIMER gets none of this.
// TAVO_EVENTS, written after the program, takes a trapped key from the
// keyboard (helper TAVO_KEYTRAP) and asks the clock (TAVO_TIMERTRAP); an
// event of a trap that is on, and whose routine is not running, calls the
// routine the last ON ... GOSUB named. While the routine runs the trap is
// held: a new event is remembered and comes after its RETURN. KEY(n) STOP
// and TIMER STOP remember an event too; OFF forgets it.
//
// The cells, for key n (one of the keys the program names) and the timer:
//   TAVO_KSn, TAVO_TS  0 off, 1 on, 2 stopped
//   TAVO_KPn, TAVO_TP  1 when an event waits
//   TAVO_KHn, TAVO_TQ  1 while the routine runs
//   TAVO_KLn, TAVO_TL  which of the trap's routines (1, 2, ...), 0 none
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/extend/program_text.h"
#include "converter/pass1/output.h"
#include "converter/pass1/symbol_list.h"

namespace pass1 {

namespace {

constexpr char kEventsLabel[] = "TAVO_EVENTS:";
// The clock ticks 1573040 times a day: 98315 ticks are 5400 seconds.
constexpr int kTicksPerPeriod = 98315;
constexpr int kSecondsPerPeriod = 5400;

// GW-BASIC's trappable keys: F1 to F10, the four cursor keys, F11 and F12,
// and the program's own keys 15 to 20 that a KEY n statement defines.
constexpr int kFirstUserKey = 15, kLastUserKey = 20;

bool IsUserKey(int key) { return key >= kFirstUserKey && key <= kLastUserKey; }

bool IsTrappableKey(int key) {
  if (IsUserKey(key)) return Extend().traps.userScan[key - kFirstUserKey] != 0;
  return (key >= 1 && key <= 14) || key == 30 || key == 31;
}

bool SameWord(const char* text, const char* word) {
  size_t i = 0;
  for (; text[i] != '\0' && word[i] != '\0'; ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return text[i] == '\0' && word[i] == '\0';
}

// A constant at `at` (decimal or &H hexadecimal) of 0 to 255, `at` moved
// past it; -1 for anything else.
int ByteConstant(std::string_view text, size_t& at) {
  at = SkipBlanks(text, at);
  int base = 10;
  if (WordAt(text, at, "&H")) {
    base = 16;
    at += 2;
  }
  size_t start = at;
  int value = 0;
  while (at < text.size() && at - start < 4 && std::isxdigit(static_cast<unsigned char>(text[at]))) {
    int digit = std::isdigit(static_cast<unsigned char>(text[at])) ? text[at] - '0'
                                                                    : std::toupper(static_cast<unsigned char>(text[at])) - 'A' + 10;
    if (digit >= base) break;
    value = value * base + digit;
    ++at;
  }
  return at > start && value <= 255 ? value : -1;
}

// KEY n, CHR$(a) + CHR$(b) at `at` (after KEY) with n 15 to 20 and a, b
// constants: the key's shift byte and scan code noted.
void ReadUserKey(std::string_view text, size_t at) {
  size_t next = SkipBlanks(text, at);
  size_t digits = next;
  while (next < text.size() && next - digits < 2 && std::isdigit(static_cast<unsigned char>(text[next]))) ++next;
  if (next == digits) return;
  int key = std::atoi(std::string(text.substr(digits, next - digits)).c_str());
  next = SkipBlanks(text, next);
  if (!IsUserKey(key) || next >= text.size() || text[next] != ',') return;
  int bytes[2] = {-1, -1};
  ++next;
  for (int i = 0; i < 2; ++i) {
    next = SkipBlanks(text, next);
    if (i == 1) {
      if (next >= text.size() || text[next] != '+') return;
      next = SkipBlanks(text, next + 1);
    }
    if (!WordAt(text, next, "CHR$")) return;
    next = SkipBlanks(text, next + 4);
    if (next >= text.size() || text[next] != '(') return;
    bytes[i] = ByteConstant(text, ++next);
    next = SkipBlanks(text, next);
    if (bytes[i] < 0 || next >= text.size() || text[next] != ')') return;
    ++next;
  }
  EventTrapState& traps = Extend().traps;
  if (bytes[1] == 0 || traps.userScan[key - kFirstUserKey] != 0) return;
  traps.userShift[key - kFirstUserKey] = bytes[0];
  traps.userScan[key - kFirstUserKey] = bytes[1];
}

// The number of a trap's routine, its label added when it is new.
size_t RoutineIndex(std::vector<std::string>& routines, const std::string& label) {
  auto found = std::find(routines.begin(), routines.end(), label);
  if (found != routines.end()) return static_cast<size_t>(found - routines.begin()) + 1;
  routines.push_back(label);
  return routines.size();
}

// Lines that set a trap's state: 1 on, 2 stopped, 0 off (which forgets a
// waiting event); TAVO_EV counts the traps that are not off.
void WriteSwitch(const std::string& state, const std::string& pending, int to) {
  if (to == 0) {
    WriteFormat("IF %s > 0 THEN\n", state.c_str());
    WriteText("TAVO_EV = TAVO_EV - 1\n");
    WriteText("ENDIF\n");
    WriteFormat("%s = 0\n", pending.c_str());
  } else {
    WriteFormat("IF %s = 0 THEN\n", state.c_str());
    WriteText("TAVO_EV = TAVO_EV + 1\n");
    WriteText("ENDIF\n");
  }
  WriteFormat("%s = %d\n", state.c_str(), to);
}

int SwitchValue(const char* word) {
  if (SameWord(word, "ON")) return 1;
  if (SameWord(word, "STOP")) return 2;
  if (SameWord(word, "OFF")) return 0;
  return -1;
}

// The part of TAVO_EVENTS that runs one trap's routine, given the names of
// its cells (TAVO_KP1, TAVO_KS1, ... or TAVO_TP, TAVO_TS, ...).
std::string FiringText(const std::string& pending, const std::string& state, const std::string& held,
                       const std::string& which, const std::vector<std::string>& routines) {
  std::string text = "IF " + pending + " = 1 THEN\nIF " + state + " = 1 THEN\nIF " + held + " = 0 THEN\n";
  text += pending + " = 0\n" + held + " = 1\n";
  for (size_t i = 0; i < routines.size(); ++i) {
    text += "IF " + which + " = " + std::to_string(i + 1) + " THEN\n";
    text += "TAVO_GD = TAVO_GD + 1\nGOSUB " + routines[i] + "\nENDIF\n";
  }
  text += held + " = 0\nENDIF\nENDIF\nENDIF\n";
  return text;
}

std::string KeyCell(const char* kind, int key) { return std::string("TAVO_K") + kind + std::to_string(key); }

}  // namespace

void FindEventTraps(std::string_view text) {
  EventTrapState& traps = Extend().traps;
  if (!Extend().on) return;
  bool inString = false, variableKey = false;
  // The program's own keys first, so that KEY(n) can name them.
  for (size_t at = 0; at + 3 < text.size(); ++at) {
    if (text[at] == '\n') inString = false;
    if (text[at] == '"') inString = !inString;
    if (!inString && WordAt(text, at, "KEY") && (at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]))))
      ReadUserKey(text, at + 3);
  }
  ScanProgramCode(text, [&](size_t at) {
    // Only a K or an O in either case begins what is looked for.
    const char folded = static_cast<char>(text[at] | 0x20);
    if (folded != 'k' && folded != 'o') return true;
    if (WordAt(text, at, "KEY")) {
      size_t next = SkipBlanks(text, at + 3);
      if (next < text.size() && text[next] == '(') {
        next = SkipBlanks(text, next + 1);
        size_t digits = next;
        while (next < text.size() && next - digits < 3 && std::isdigit(static_cast<unsigned char>(text[next])))
          ++next;
        int key = next > digits ? std::atoi(std::string(text.substr(digits, next - digits)).c_str()) : 0;
        // KEY(N) with the number in a variable may be any trappable key.
        if (next == digits && next < text.size() && std::isalpha(static_cast<unsigned char>(text[next])))
          variableKey = true;
        next = SkipBlanks(text, next);
        if (IsTrappableKey(key) && next < text.size() && text[next] == ')' &&
            std::find(traps.keys.begin(), traps.keys.end(), key) == traps.keys.end())
          traps.keys.push_back(key);
      }
    }
    if (WordAt(text, at, "ON")) {
      size_t next = SkipBlanks(text, at + 2);
      if (WordAt(text, next, "TIMER") && text.substr(SkipBlanks(text, next + 5), 1) == "(") traps.timer = true;
    }
    return true;
  });
  if (variableKey) {
    traps.keys.clear();
    for (int key = 1; key <= 31; ++key)
      if (IsTrappableKey(key)) traps.keys.push_back(key);
  }
  std::sort(traps.keys.begin(), traps.keys.end());
  traps.keyRoutines.assign(traps.keys.size(), {});
  if (traps.keys.empty() && !traps.timer) return;
  EnterName(kEventsLabel);
  if (!traps.keys.empty()) UseHelper(Helper::KeyTrap);
  if (traps.timer) UseHelper(Helper::TimerTrap);
}

void WriteEventCheck() {
  const EventTrapState& traps = Extend().traps;
  if (!Extend().on || (traps.keys.empty() && !traps.timer)) return;
  WriteText("IF TAVO_EV > 0 THEN\n");
  WriteFormat("GOSUB %s\n", kEventsLabel);
  WriteText("ENDIF\n");
}

void NoteStatementColon() { Extend().traps.colon = true; }

void WriteStatementEventCheck() {
  if (!Extend().traps.colon) return;
  Extend().traps.colon = false;
  WriteEventCheck();
}

std::string EventRoutineText() {
  const EventTrapState& traps = Extend().traps;
  if (traps.keys.empty() && !traps.timer) return "";
  std::string text = std::string(kEventsLabel) + "\n";
  if (!traps.keys.empty()) {
    // A trapped key, on or stopped, is taken from the keyboard.
    text += "GOSUB TAVO_KEYTRAP:\n";
    // The program's own keys: the scan code, and the shift keys the shift
    // byte names (1 to 3 either Shift, 4 Ctrl, 8 Alt; the others' bits are
    // not compared) against those held, TAVO_KF, from the BIOS data area's
    // keyboard flags (segment 64, offset 23).
    if (std::any_of(traps.keys.begin(), traps.keys.end(), IsUserKey))
      text += "TAVO_D = DEFSEG\nDEFSEG = 64\nTAVO_M = PEEK 23\nDEFSEG = TAVO_D\nTAVO_KF = TAVO_M MOD 16\n"
              "TAVO_M = TAVO_KF MOD 4\nTAVO_KF = TAVO_KF - TAVO_M\nIF TAVO_M > 0 THEN\nTAVO_KF = TAVO_KF + 1\nENDIF\n";
    for (int key : traps.keys) {
      if (!IsUserKey(key)) continue;
      const int scan = traps.userScan[key - kFirstUserKey];
      const int shift = traps.userShift[key - kFirstUserKey];
      const int wanted = ((shift & 3) ? 1 : 0) + (shift & 12);
      text += "IF TAVO_KN = 0 THEN\nIF TAVO_KC = " + std::to_string(scan) + " THEN\nIF TAVO_KF = " +
              std::to_string(wanted) + " THEN\nTAVO_KN = " + std::to_string(key) + "\nENDIF\nENDIF\nENDIF\n";
    }
    for (int key : traps.keys) {
      text += "IF TAVO_KN = " + std::to_string(key) + " THEN\nIF " + KeyCell("S", key) + " > 0 THEN\n";
      text += "TAVO_KY$ = INKEY$\n" + KeyCell("P", key) + " = 1\nENDIF\nENDIF\n";
    }
  }
  if (traps.timer) text += "IF TAVO_TS > 0 THEN\nGOSUB TAVO_TIMERTRAP:\nIF TAVO_TH = 1 THEN\nTAVO_TP = 1\nENDIF\nENDIF\n";
  for (size_t i = 0; i < traps.keys.size(); ++i) {
    int key = traps.keys[i];
    text += FiringText(KeyCell("P", key), KeyCell("S", key), KeyCell("H", key), KeyCell("L", key),
                       traps.keyRoutines[i]);
  }
  if (traps.timer) text += FiringText("TAVO_TP", "TAVO_TS", "TAVO_TQ", "TAVO_TL", traps.timerRoutines);
  return text + "RETURN\n";
}

void NoteEventSource(EventSource source, const Pass1Value& arguments) {
  EventTrapState& traps = Extend().traps;
  traps.source = EventSource::Other;
  if (!Extend().on || arguments.count != 1 || arguments.arguments[0].type != ValueType::Numeric) return;
  const char* value = arguments.arguments[0].name;
  if (source == EventSource::Key && !traps.keys.empty()) WriteFormat("TAVO_K = %s\n", value);
  if (source == EventSource::Timer && traps.timer) {
    WriteFormat("TAVO_TI@ = %s * %d.0\n", value, kTicksPerPeriod);
    WriteFormat("TAVO_TI@ = TAVO_TI@ / %d\n", kSecondsPerPeriod);
  }
  if (source == EventSource::Strig || (source == EventSource::Key && !traps.keys.empty()) ||
      (source == EventSource::Timer && traps.timer))
    traps.source = source;
}

void WriteEventTrap() {
  EventTrapState& traps = Extend().traps;
  std::vector<std::string>& targets = Extend().jumpTargets;
  EventSource source = traps.source;
  traps.source = EventSource::Other;
  if (!Extend().on || source == EventSource::Other || targets.size() != 1) return;
  const std::string& label = targets[0];
  if (source == EventSource::Key) {
    // The key number is known when the line runs: each key the program
    // names gets the routine when it is that key.
    for (size_t i = 0; i < traps.keys.size(); ++i) {
      WriteFormat("IF TAVO_K = %d THEN\n", traps.keys[i]);
      WriteFormat("%s = %zu\n", KeyCell("L", traps.keys[i]).c_str(), RoutineIndex(traps.keyRoutines[i], label));
      WriteText("ENDIF\n");
    }
  } else if (source == EventSource::Timer) {
    // The count of the interval starts now.
    WriteText("TAVO_TT@ = TIMER\n");
    WriteFormat("TAVO_TL = %zu\n", RoutineIndex(traps.timerRoutines, label));
  }
  // ON STRIG(n) GOSUB: the buttons of a joystick the machine lacks are never pressed.
  Extend().onJumpTranslated = true;
}

bool WriteKeySwitch(const char* key, const char* word) {
  if (!Extend().on) return false;
  int to = SwitchValue(word);
  const EventTrapState& traps = Extend().traps;
  if (to >= 0 && std::isalpha(static_cast<unsigned char>(key[0])) && !traps.keys.empty()) {
    // The number in a variable: the switch of the key it holds when the
    // line runs (a number that is no trappable key switches nothing).
    WriteFormat("TAVO_K = %s\n", key);
    for (int number : traps.keys) {
      WriteFormat("IF TAVO_K = %d THEN\n", number);
      WriteSwitch(KeyCell("S", number), KeyCell("P", number), to);
      WriteText("ENDIF\n");
    }
    return true;
  }
  int number = std::atoi(key);
  if (to < 0 || std::find(traps.keys.begin(), traps.keys.end(), number) == traps.keys.end() ||
      std::to_string(number) != key)
    return false;
  WriteSwitch(KeyCell("S", number), KeyCell("P", number), to);
  return true;
}

bool WriteEventSwitch(EventSource source, const char* word) {
  if (!Extend().on) return false;
  // STRIG ON, STRIG OFF, STRIG(n) ON/OFF/STOP: accepted, nothing to switch.
  if (source == EventSource::Strig) return true;
  int to = SwitchValue(word);
  if (source != EventSource::Timer || to < 0) return false;
  if (!Extend().traps.timer) return true;  // no ON TIMER: nothing can fire
  // TIMER ON after OFF counts the interval from now.
  if (to == 1) {
    WriteText("IF TAVO_TS = 0 THEN\nTAVO_TT@ = TIMER\nENDIF\n");
  }
  WriteSwitch("TAVO_TS", "TAVO_TP", to);
  return true;
}

void TicksToSeconds(const char* t) {
  WriteFormat("%s = %s * %d\n", t, t, kSecondsPerPeriod);
  WriteFormat("%s = %s / %d.0\n", t, t, kTicksPerPeriod);
}

void WriteNoJoystick(const char* x) { WriteFormat("%s = 0\n", x); }

}  // namespace pass1
