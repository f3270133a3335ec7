// load_failure.h: why the last load failed, in a few words.
//
// Every decoder and loader of the engine (the PNG, GIF and JPEG decoders, the
// Image builders, the layer and font loaders, the file helpers) keeps the
// result it always gave (null, 0, an inactive layer, a status code) and, in
// addition, says here why it refused: a short constant reason such as
// "not a PNG", "too wide for a soft-alpha picture", "data ends early",
// "too large" or "out of memory", fit to show a user as it is.
//
// Each call of a decoder or loader starts by clearing the reason, so after a
// success load_failure_reason gives "" and after a failure the reason of that
// failure; a loader that calls another one (image_from_png decodes, then
// builds) ends with the reason of the step that refused.
//
// Bounds and ownership: a reason is a string constant of the engine's (or of
// the caller's, for load_failure_set), never freed, at most a line long. One
// load at a time: the reason is engine-wide, like the decoders' results.
#pragma once

namespace handheld {

// ---------------------------------------------------------------------------
// Constants: the reasons the engine gives. Each has one address, so a caller
// may compare load_failure_reason() with them as well as show it.
// ---------------------------------------------------------------------------
inline constexpr char LOAD_NOT_A_GIF[] = "not a GIF";
inline constexpr char LOAD_NOT_A_PNG[] = "not a PNG";
inline constexpr char LOAD_NOT_A_JPEG[] = "not a JPEG";
inline constexpr char LOAD_UNSUPPORTED[] = "a kind of JPEG the decoder does not read";
inline constexpr char LOAD_TRUNCATED[] = "data ends early";
inline constexpr char LOAD_BROKEN[] = "broken data";
inline constexpr char LOAD_TOO_LARGE[] = "too large";
inline constexpr char LOAD_TOO_WIDE_ALPHA[] = "too wide for a soft-alpha picture";
inline constexpr char LOAD_TOO_WIDE_KEYED[] = "too wide for a transparent picture";
inline constexpr char LOAD_TOO_MANY_RUNS[] = "too many runs for a transparent picture";
inline constexpr char LOAD_NO_MEMORY[] = "out of memory";
inline constexpr char LOAD_NO_SLOT[] = "no such layer or font slot";
inline constexpr char LOAD_NO_PIXELS[] = "no pixels given";
inline constexpr char LOAD_UNREADABLE[] = "cannot be read as a file";

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Why the last decode or load failed; "" when it succeeded or none ran yet.
const char* load_failure_reason();
// Record why the current load fails (a string constant, kept by pointer). A
// loader written on the engine calls it too, so its callers read one place.
void load_failure_set(const char* reason);
// Forget the last reason: what every decoder and loader does first.
void load_failure_clear();

}  // namespace handheld
