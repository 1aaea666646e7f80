// SOUND, BEEP and PLAY as GW-BASIC plays them: SOUND's duration is in clock
// ticks (18.2 a second), as TAVO's SOUND ... SYNC takes it; the helper
// (sound.tav) rounds both values. BEEP is GW-BASIC's tone of 800 Hz for
// a quarter of a second. PLAY's string goes to the interpreter of the
// music macro language (play.tav).
#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/pass1/output.h"
#include "converter/pass1/temporaries.h"

namespace pass1 {

bool WriteExtendedSound(const Pass1Value& frequency, const Pass1Value& duration) {
  if (frequency.type != ValueType::Numeric || duration.type != ValueType::Numeric) return false;
  WriteFormat("TAVO_SF@ = %s\n", frequency.text);
  WriteFormat("TAVO_SD@ = %s\n", duration.text);
  CallHelper(Helper::Sound);
  ReleaseResult(frequency.text, frequency.type);
  ReleaseResult(duration.text, duration.type);
  return true;
}

bool WritePlay(const Pass1Value& music) {
  if (music.type != ValueType::String) return false;
  WriteFormat("TAVO_PS$ = %s\n", music.text);
  CallHelper(Helper::Play);
  Extend().macroStatement = false;
  ReleaseResult(music.text, music.type);
  return true;
}

// A quarter of a second is 4.55 ticks: 5.
void WriteExtendedBeep() { WriteText("SOUND 800 5 SYNC\n"); }

}  // namespace pass1
