#include "converter/pass1/temporaries.h"

#include <cstring>
#include <string>

#include "converter/pass1/output.h"

namespace pass1 {

namespace {

// One pool: its names, in-use flags and the messages it writes.
struct TemporaryPool {
  const char* const* names;
  bool* inUse;
  int size;
  const char* exhaustedMessage;
  const char* strayReleaseMessage;
};

constexpr const char* kNumericNames[kNumericTemporaries] = {
    "TAVO0@",  "TAVO1@",  "TAVO2@",  "TAVO3@",  "TAVO4@",  "TAVO5@",  "TAVO6@",
    "TAVO7@",  "TAVO8@",  "TAVO9@",  "TAVO10@", "TAVO11@", "TAVO12@", "TAVO13@",
    "TAVO14@", "TAVO15@", "TAVO16@", "TAVO17@", "TAVO18@", "TAVO19@"};
constexpr const char* kStringNames[kStringTemporaries] = {
    "TAVO0$", "TAVO1$", "TAVO2$", "TAVO3$", "TAVO4$",
    "TAVO5$", "TAVO6$", "TAVO7$", "TAVO8$", "TAVO9$"};

bool g_numericInUse[kNumericTemporaries] = {};
bool g_stringInUse[kStringTemporaries] = {};

const TemporaryPool kNumericPool = {
    kNumericNames, g_numericInUse, kNumericTemporaries,
    "Expression too complex--out of temporary variables\n",
    "Internal Compiler Error--Free nonexistent temp variable %s\n"};
const TemporaryPool kStringPool = {
    kStringNames, g_stringInUse, kStringTemporaries,
    "Expression too complex--out of temporary string variables\n",
    "Internal Compiler Error--Free nonexistent temp string variable %s\n"};

// Pending-release list: 20 slots of up to 8 characters.
constexpr size_t kPendingNameSize = 8;
char g_pending[kPendingReleaseSlots][kPendingNameSize + 1];
int g_pendingCount = 0;

const char* Allocate(const TemporaryPool& pool) {
  for (int i = 0; i < pool.size; ++i) {
    if (!pool.inUse[i]) {
      pool.inUse[i] = true;
      return pool.names[i];
    }
  }
  WriteText(pool.exhaustedMessage);
  return pool.names[0];
}

void Release(const TemporaryPool& pool, std::string_view name) {
  size_t open = name.find('(');
  if (open != std::string_view::npos) {
    name.remove_prefix(open + 1);
    size_t close = name.find(')');
    if (close != std::string_view::npos) name = name.substr(0, close);
  }
  for (int i = 0; i < pool.size; ++i) {
    if (name == pool.names[i]) {
      pool.inUse[i] = false;
      return;
    }
  }
  std::string text(name);
  WriteFormat(pool.strayReleaseMessage, text.c_str());
  for (int i = 0; i < pool.size; ++i)
    if (pool.inUse[i]) WriteFormat("%d--%s\n", i, pool.names[i]);
}

}  // namespace

const char* AllocateNumericTemporary() { return Allocate(kNumericPool); }
const char* AllocateStringTemporary() { return Allocate(kStringPool); }

void ReleaseNumericTemporary(std::string_view name) { Release(kNumericPool, name); }
void ReleaseStringTemporary(std::string_view name) { Release(kStringPool, name); }

void FreeAllTemporaries() {
  for (bool& flag : g_numericInUse) flag = false;
  for (bool& flag : g_stringInUse) flag = false;
}

bool NumericTemporaryInUse(int index) {
  return index >= 0 && index < kNumericTemporaries && g_numericInUse[index];
}

bool StringTemporaryInUse(int index) {
  return index >= 0 && index < kStringTemporaries && g_stringInUse[index];
}

// A statement holds at most one element target, so the list cannot fill up;
// were it full, the name would simply stay reserved until the next syntax error.
void AddPendingRelease(std::string_view name) {
  if (g_pendingCount == kPendingReleaseSlots) return;
  size_t length = name.size() < kPendingNameSize ? name.size() : kPendingNameSize;
  std::memcpy(g_pending[g_pendingCount], name.data(), length);
  g_pending[g_pendingCount][length] = '\0';
  ++g_pendingCount;
}

void ReleasePendingTemporaries() {
  for (int i = 0; i < g_pendingCount; ++i) ReleaseNumericTemporary(g_pending[i]);
  g_pendingCount = 0;
}

void ClearPendingReleases() { g_pendingCount = 0; }

void MakeResult(Pass1Value& result, std::string_view name, ValueType type) {
  SetText(result, name);
  result.type = type;
  result.hashMark = false;
  result.positiveConstant = false;
  result.negativeConstant = false;
  result.parenthesized = false;
  result.isDouble = false;
  result.keyword = 0;
  result.count = 0;
  result.constant[0] = '\0';
}

void ReleaseResult(std::string_view name, ValueType type) {
  if (IsStringType(type))
    ReleaseStringTemporary(name);
  else
    ReleaseNumericTemporary(name);
}

void ReleaseResult(const ArgumentSlot& argument) { ReleaseResult(argument.name, argument.type); }

}  // namespace pass1
