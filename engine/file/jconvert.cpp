#include "engine/file/jconvert.h"

namespace zarn {
namespace {

constexpr char kUnconvertible = '?';
constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kShiftOut = 0x0E;
constexpr unsigned char kShiftIn = 0x0F;

bool IsJisByte(unsigned char byte) { return byte >= 0x21 && byte <= 0x7E; }
bool IsEucByte(unsigned char byte) { return byte >= 0xA1 && byte <= 0xFE; }
bool IsHalfWidthKatakana(unsigned char byte) { return byte >= 0xA1 && byte <= 0xDF; }

// JIS X 0208 row and cell (0x21 to 0x7E each) to their Shift_JIS pair.
void AppendJisAsShiftJis(std::string& out, unsigned char row, unsigned char cell) {
  unsigned lead = ((row - 0x21u) >> 1) + 0x81u;
  if (lead > 0x9F) lead += 0x40;
  unsigned trail;
  if (row & 1) {
    trail = cell + 0x1Fu;
    if (trail >= 0x7F) ++trail;  // Shift_JIS never uses 0x7F as trail byte
  } else {
    trail = cell + 0x7Eu;
  }
  out.push_back(static_cast<char>(lead));
  out.push_back(static_cast<char>(trail));
}

bool IsShiftJisLead(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xEF);
}
bool IsShiftJisTrail(unsigned char byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

// A Shift_JIS pair back to its JIS X 0208 row and cell, the reverse of
// AppendJisAsShiftJis; only leads up to 0xEF have rows within 0x21 to 0x7E.
struct JisPair {
  unsigned char row;
  unsigned char cell;
};

JisPair ShiftJisAsJis(unsigned char lead, unsigned char trail) {
  const unsigned rowPair = lead <= 0x9F ? lead - 0x81u : lead - 0xC1u;
  if (trail >= 0x9F) {
    return {static_cast<unsigned char>(2 * rowPair + 0x22), static_cast<unsigned char>(trail - 0x7E)};
  }
  const unsigned cell = trail >= 0x80 ? trail - 0x20u : trail - 0x1Fu;
  return {static_cast<unsigned char>(2 * rowPair + 0x21), static_cast<unsigned char>(cell)};
}

// Walks Shift_JIS text character by character: onAscii(byte),
// onKatakana(byte), onPair(JisPair), onInvalid() for a byte or pair that has
// no JIS form.
template <typename OnAscii, typename OnKatakana, typename OnPair, typename OnInvalid>
void ForEachShiftJisCharacter(std::string_view text, OnAscii onAscii, OnKatakana onKatakana,
                              OnPair onPair, OnInvalid onInvalid) {
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (byte < 0x80) {
      onAscii(byte);
      ++i;
    } else if (IsHalfWidthKatakana(byte)) {
      onKatakana(byte);
      ++i;
    } else if (IsShiftJisLead(byte) && IsShiftJisTrail(next)) {
      onPair(ShiftJisAsJis(byte, next));
      i += 2;
    } else {
      // A user-defined or broken pair is one character; a lone byte is one.
      const bool pair = byte >= 0xF0 && byte <= 0xFC && IsShiftJisTrail(next);
      onInvalid();
      i += pair ? 2 : 1;
    }
  }
}

enum class JisMode { jmAscii, jmKatakana, jmJis0208, jmJis0212 };

// What one step through ISO-2022-JP text found.
enum class JisCharacter {
  jcAscii,     // one byte standing for itself: ASCII, a control or a space
  jcKatakana,  // one half-width katakana byte, 0x21 to 0x5F or 0xA1 to 0xDF
  jcJis0208,   // a pair of bytes 0x21 to 0x7E
  jcJis0212,   // likewise, from a set Shift_JIS does not have
  jcInvalid,   // one byte that stands for nothing
};

// An escape sequence at the start of a text: its length (0 when it is not
// one we know) and whether it selects a new mode.
struct Escape {
  JisMode mode;
  size_t length;
  bool changesMode;
};

Escape ReadEscape(std::string_view rest, JisMode current) {
  auto is = [&](std::string_view sequence) { return rest.substr(0, sequence.size()) == sequence; };
  if (is("\x1B(B") || is("\x1B(J")) return {JisMode::jmAscii, 3, true};
  if (is("\x1B(I")) return {JisMode::jmKatakana, 3, true};
  if (is("\x1B$@") || is("\x1B$B")) return {JisMode::jmJis0208, 3, true};
  if (is("\x1B$(B") || is("\x1B$(O") || is("\x1B$(Q")) return {JisMode::jmJis0208, 4, true};
  if (is("\x1B$(D")) return {JisMode::jmJis0212, 4, true};
  // Announces the 1990 edition of JIS X 0208; ESC $ B follows it.
  if (is("\x1B&@")) return {current, 3, false};
  return {current, 0, false};
}

// Walks ISO-2022-JP text character by character, calling
// onCharacter(kind, offset, length); escape sequences and SO/SI only change
// the mode. Every text starts in ASCII.
template <typename OnCharacter>
void ForEachIso2022JpCharacter(std::string_view text, OnCharacter onCharacter) {
  JisMode mode = JisMode::jmAscii;
  JisMode modeBeforeShiftOut = JisMode::jmAscii;
  bool shiftedOut = false;
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == kEsc) {
      const Escape escape = ReadEscape(text.substr(i), mode);
      if (escape.length == 0) {
        onCharacter(JisCharacter::jcInvalid, i, 1);
        ++i;
        continue;
      }
      if (escape.changesMode) {
        mode = escape.mode;
        shiftedOut = false;
      }
      i += escape.length;
    } else if (byte == kShiftOut) {
      if (!shiftedOut) modeBeforeShiftOut = mode;
      shiftedOut = true;
      mode = JisMode::jmKatakana;
      ++i;
    } else if (byte == kShiftIn) {
      if (shiftedOut) mode = modeBeforeShiftOut;
      shiftedOut = false;
      ++i;
    } else if (byte >= 0x80) {
      // 8-bit half-width katakana, as some "JIS" files carry them.
      onCharacter(IsHalfWidthKatakana(byte) ? JisCharacter::jcKatakana : JisCharacter::jcInvalid, i,
                  1);
      ++i;
    } else if (!IsJisByte(byte) || mode == JisMode::jmAscii) {
      // Controls and spaces stand for themselves in every mode, so a line
      // break without a shift back to ASCII loses nothing.
      onCharacter(JisCharacter::jcAscii, i, 1);
      ++i;
    } else if (mode == JisMode::jmKatakana) {
      onCharacter(byte <= 0x5F ? JisCharacter::jcKatakana : JisCharacter::jcInvalid, i, 1);
      ++i;
    } else if (i + 1 < text.size() && IsJisByte(static_cast<unsigned char>(text[i + 1]))) {
      onCharacter(mode == JisMode::jmJis0208 ? JisCharacter::jcJis0208 : JisCharacter::jcJis0212, i, 2);
      i += 2;
    } else {
      onCharacter(JisCharacter::jcInvalid, i, 1);
      ++i;
    }
  }
}

enum class EucCharacter { ecAscii, ecJis0208, ecKatakana, ecJis0212, ecInvalid };

// Walks EUC-JP text character by character, calling onCharacter(kind,
// offset): pairs 0xA1 to 0xFE, 0x8E with a half-width katakana, 0x8F with a
// pair; any other byte of 0x80 or more is one invalid byte, and the next is
// read afresh.
template <typename OnCharacter>
void ForEachEucJpCharacter(std::string_view text, OnCharacter onCharacter) {
  auto at = [&](size_t index) {
    return index < text.size() ? static_cast<unsigned char>(text[index]) : 0;
  };
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char byte = at(i);
    if (byte < 0x80) {
      onCharacter(EucCharacter::ecAscii, i);
      ++i;
    } else if (IsEucByte(byte) && IsEucByte(at(i + 1))) {
      onCharacter(EucCharacter::ecJis0208, i);
      i += 2;
    } else if (byte == 0x8E && IsHalfWidthKatakana(at(i + 1))) {
      onCharacter(EucCharacter::ecKatakana, i);
      i += 2;
    } else if (byte == 0x8F && IsEucByte(at(i + 1)) && IsEucByte(at(i + 2))) {
      onCharacter(EucCharacter::ecJis0212, i);
      i += 3;
    } else {
      onCharacter(EucCharacter::ecInvalid, i);
      ++i;
    }
  }
}

}  // namespace

std::string Iso2022JpToShiftJis(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  ForEachIso2022JpCharacter(text, [&](JisCharacter kind, size_t offset, size_t) {
    const auto byte = static_cast<unsigned char>(text[offset]);
    switch (kind) {
      case JisCharacter::jcAscii:
        out.push_back(static_cast<char>(byte));
        break;
      case JisCharacter::jcKatakana:
        out.push_back(static_cast<char>(byte | 0x80));
        break;
      case JisCharacter::jcJis0208:
        AppendJisAsShiftJis(out, byte, static_cast<unsigned char>(text[offset + 1]));
        break;
      case JisCharacter::jcJis0212:
      case JisCharacter::jcInvalid:
        out.push_back(kUnconvertible);
        break;
    }
  });
  return out;
}

std::string MaskIso2022JpCharacters(std::string_view text, char mask) {
  std::string masked(text);
  ForEachIso2022JpCharacter(text, [&](JisCharacter kind, size_t offset, size_t length) {
    if (kind != JisCharacter::jcAscii) masked.replace(offset, length, length, mask);
  });
  return masked;
}

std::string ShiftJisToIso2022Jp(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  JisMode mode = JisMode::jmAscii;
  auto enter = [&](JisMode wanted, const char* escape) {
    if (mode == wanted) return;
    out += escape;
    mode = wanted;
  };
  ForEachShiftJisCharacter(
      text,
      [&](unsigned char byte) {
        enter(JisMode::jmAscii, "\x1B(B");
        out.push_back(static_cast<char>(byte));
      },
      [&](unsigned char byte) {
        enter(JisMode::jmKatakana, "\x1B(I");
        out.push_back(static_cast<char>(byte - 0x80));
      },
      [&](JisPair pair) {
        enter(JisMode::jmJis0208, "\x1B$B");
        out.push_back(static_cast<char>(pair.row));
        out.push_back(static_cast<char>(pair.cell));
      },
      [&] {
        enter(JisMode::jmAscii, "\x1B(B");
        out.push_back(kUnconvertible);
      });
  enter(JisMode::jmAscii, "\x1B(B");
  return out;
}

std::string ShiftJisToEucJp(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  ForEachShiftJisCharacter(
      text, [&](unsigned char byte) { out.push_back(static_cast<char>(byte)); },
      [&](unsigned char byte) {
        out.push_back(static_cast<char>(0x8E));
        out.push_back(static_cast<char>(byte));
      },
      [&](JisPair pair) {
        out.push_back(static_cast<char>(pair.row | 0x80));
        out.push_back(static_cast<char>(pair.cell | 0x80));
      },
      [&] { out.push_back(kUnconvertible); });
  return out;
}

std::string EucJpToShiftJis(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  ForEachEucJpCharacter(text, [&](EucCharacter kind, size_t offset) {
    const auto byte = static_cast<unsigned char>(text[offset]);
    switch (kind) {
      case EucCharacter::ecAscii:
        out.push_back(static_cast<char>(byte));
        break;
      case EucCharacter::ecJis0208:
        AppendJisAsShiftJis(out, byte - 0x80, static_cast<unsigned char>(text[offset + 1]) - 0x80);
        break;
      case EucCharacter::ecKatakana:
        out.push_back(text[offset + 1]);
        break;
      case EucCharacter::ecJis0212:  // JIS X 0212 has no Shift_JIS form
      case EucCharacter::ecInvalid:
        out.push_back(kUnconvertible);
        break;
    }
  });
  return out;
}

std::optional<std::size_t> FirstInvalidIso2022Jp(std::string_view text) {
  std::optional<std::size_t> first;
  ForEachIso2022JpCharacter(text, [&](JisCharacter kind, size_t offset, size_t) {
    if (kind == JisCharacter::jcInvalid && !first) first = offset;
  });
  return first;
}

std::optional<std::size_t> FirstInvalidEucJp(std::string_view text) {
  std::optional<std::size_t> first;
  ForEachEucJpCharacter(text, [&](EucCharacter kind, size_t offset) {
    if (kind == EucCharacter::ecInvalid && !first) first = offset;
  });
  return first;
}

}  // namespace zarn
