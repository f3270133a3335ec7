// print_impl.h: the format walk of console_print, over any source of
// arguments (the variable arguments of the call, or a test's own values).
//
// An argument source has next_int() (int32_t), next_uint() (uint32_t),
// next_string() (const char*, may be null) and next_double() (double); the
// walk asks for each argument only when a directive needs it.
#pragma once

#include <cmath>
#include <cstdint>

#include <handheld/text/console.h>

namespace handheld {

namespace print_detail {

// The cursor of one call: start column, current row and the count of
// positions used since the start or the last newline. 32-bit, so a long
// format moves past the last cell instead of wrapping back onto earlier ones.
struct Cursor {
    uint32_t x, y, k;
    uint32_t limit;  // cells of the console grid (never more than console_cells holds)
};

// One character at the cursor; past the last cell it is dropped, but the
// cursor still moves.
inline void emit(Cursor& cur, uint8_t ch) {
    const uint64_t pos = uint64_t{cur.y} * console_columns + cur.x + cur.k;
    if (pos < cur.limit) console_cells[pos] = console_charmap[ch] | static_cast<uint32_t>(console_colour) << CELL_PALETTE_SHIFT;
    ++cur.k;
}

// The decimal digits of a magnitude, most significant first, into buf (20
// bytes hold any 64-bit value); returns their count, at least one.
inline int decimal_digits(uint64_t value, char* buf) {
    char tmp[20];
    int n = 0;
    do {
        tmp[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = 0; i < n; ++i) buf[i] = tmp[n - 1 - i];
    return n;
}

inline void emit_text(Cursor& cur, const char* text, int n) {
    for (int i = 0; i < n; ++i) emit(cur, static_cast<uint8_t>(text[i]));
}

// A decimal filled with `fill` up to `width` digits; the sign follows the fill.
inline void emit_decimal(Cursor& cur, bool negative, uint64_t magnitude, int width = 0, char fill = ' ') {
    char digits[20];
    const int n = decimal_digits(magnitude, digits);
    for (int i = n; i < width; ++i) emit(cur, static_cast<uint8_t>(fill));
    if (negative) emit(cur, '-');
    emit_text(cur, digits, n);
}

inline void emit_int(Cursor& cur, int32_t value, int width = 0, char fill = ' ') {
    // The magnitude in unsigned arithmetic, so the most negative value has one.
    const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    emit_decimal(cur, value < 0, magnitude, width, fill);
}

inline void emit_hex(Cursor& cur, uint32_t value) {
    for (int shift = 28; shift >= 0; shift -= 4) {
        const uint32_t nibble = (value >> shift) & 15;
        if (nibble == 0 && (value >> shift) == 0) continue;  // no leading zeros; 0 prints nothing
        emit(cur, static_cast<uint8_t>(nibble < 10 ? '0' + nibble : 'A' + nibble - 10));
    }
}

// A double's integer part (signed whenever the value is below zero), then
// "." and `digits` fraction digits, cut rather than rounded. Values whose
// integer part has no 64-bit magnitude print "inf"/"-inf", NaN "nan".
inline void emit_fixed(Cursor& cur, double v, int digits, bool with_fraction) {
    if (std::isnan(v)) return emit_text(cur, "nan", 3);
    const double whole = std::trunc(v);
    const double magnitude = std::fabs(whole);
    if (!(magnitude < 18446744073709551616.0)) {  // 2^64, and the infinities
        if (v < 0) emit(cur, '-');
        return emit_text(cur, "inf", 3);
    }
    emit_decimal(cur, v < 0, static_cast<uint64_t>(magnitude));
    emit(cur, '.');
    if (!with_fraction) return;
    double f = std::fabs(v - whole);
    for (int i = 0; i < digits; ++i) {
        // f stays below 1 in exact arithmetic; rounding can make f * 10 reach 10.
        int digit = static_cast<int>(f * 10);
        digit = digit > 9 ? 9 : digit;
        emit(cur, static_cast<uint8_t>('0' + digit));
        f = f * 10 - digit;
    }
}

// The directive at format[0] == '%'; returns the characters it used, or 0
// when the end of the format cut it short and the print ends.
template <typename Args>
int directive(Cursor& cur, const char* format, Args& args) {
    const char p = format[1];
    switch (p) {
        case 'c':
            if (format[2] == 0) return 0;
            console_colour = static_cast<uint8_t>(format[2] - '0');
            return 3;
        case 's': {
            const char* s = args.next_string();
            if (s != nullptr)
                for (; *s != 0; ++s) emit(cur, static_cast<uint8_t>(*s));
            return 2;
        }
        case 'x':
            emit_hex(cur, args.next_uint());
            return 2;
        case 'd':
            emit_int(cur, args.next_int());
            return 2;
        case 'f': {
            const double v = args.next_double();
            if (format[2] == 0) {
                emit_fixed(cur, v, 0, false);
                return 0;
            }
            emit_fixed(cur, v, static_cast<uint8_t>(format[2]) - '0', true);
            return 3;
        }
        default:
            break;
    }
    // A padded decimal: fill character, width digit, "d"; neither a space.
    if (p != 0 && p != ' ' && format[2] != 0 && format[2] != ' ' && format[3] == 'd') {
        emit_int(cur, args.next_int(), static_cast<uint8_t>(format[2]) - '0', p);
        return 4;
    }
    emit(cur, '%');
    return p == 0 ? 0 : 1;
}

// Walk the format at cell (x, y) of the console, which must exist.
template <typename Args>
void print_walk(uint16_t x, uint16_t y, const char* format, Args& args) {
    const uint8_t saved_colour = console_colour;
    Cursor cur{x, y, 0, static_cast<uint32_t>(console_cell_limit())};
    while (*format != 0) {
        const char ch = *format;
        if (ch == '%') {
            const int used = directive(cur, format, args);
            if (used == 0) break;
            format += used;
        } else if (ch == '\n' || (ch == '/' && format[1] == 'n')) {
            cur.y += (console_columns ? cur.k / console_columns : 0) + 1;
            cur.k = 0;
            format += ch == '\n' ? 1 : 2;
        } else {
            emit(cur, static_cast<uint8_t>(ch));
            ++format;
        }
    }
    console_colour = saved_colour;
}

}  // namespace print_detail

}  // namespace handheld
