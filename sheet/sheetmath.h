// SPDX-License-Identifier: GPL-3.0-or-later
// Arithmetic of the page drawings with the failures a person is told about: a division by zero, the
// logarithm of a value that is not positive and a result too large for a single-precision number
// are raised as a SheetFault with the program's error number, since C++ itself traps none of them.
#pragma once

#include <cmath>
#include <limits>

inline constexpr int ErrInvalidArgument = 5; // e.g. the logarithm of a value that is not positive
inline constexpr int ErrOverflow = 6;        // a result out of range, 0 / 0 included
inline constexpr int ErrDivisionByZero = 11; // a value other than 0 divided by 0

struct SheetFault
{
    int number = 0;
};

namespace SheetMath {

// A value that has to be a real number: infinities come from a division by zero somewhere upstream,
// NaN from 0 / 0 (an overflow).
inline double finite(double v)
{
    if (std::isnan(v)) throw SheetFault{ErrOverflow};
    if (std::isinf(v)) throw SheetFault{ErrDivisionByZero};
    return v;
}

inline float single(double v)
{
    finite(v);
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) throw SheetFault{ErrOverflow};
    return static_cast<float>(v);
}

// The faults of the division a / b, whose quotient q was computed by the caller; q when it has none.
inline double checkedQuotient(double a, double b, double q)
{
    finite(a);
    finite(b);
    if (b == 0) throw SheetFault{a == 0 ? ErrOverflow : ErrDivisionByZero};
    if (!std::isfinite(q)) throw SheetFault{ErrOverflow};
    return q;
}

inline double quotient(double a, double b)
{
    return checkedQuotient(a, b, a / b);
}

inline double log10(double v)
{
    finite(v);
    if (!(v > 0)) throw SheetFault{ErrInvalidArgument};
    return std::log10(v);
}

} // namespace SheetMath
