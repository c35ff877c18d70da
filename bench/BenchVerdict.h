#pragma once

#include <cstdarg>
#include <cstdio>

// Every bench's last line: its goal (printf-style, with the figure it is judged on) and whether
// this run met it, so that a reader of any bench's output finds the verdict in the same place.
// The compiler checks the format against its figures.
__attribute__((format(printf, 2, 3))) inline void printVerdict(bool met, const char *goalFormat, ...)
{
    std::va_list arguments;
    va_start(arguments, goalFormat);
    std::fputs("goal: ", stdout);
    std::vprintf(goalFormat, arguments);
    va_end(arguments);
    std::printf(": %s\n", met ? "met" : "NOT met");
}

// The last line of a bench that holds nothing: why it has no goal, and what it compares (printf-
// style, with the figure).
__attribute__((format(printf, 2, 3))) inline void printNoGoal(const char *why, const char *comparedFormat, ...)
{
    std::va_list arguments;
    va_start(arguments, comparedFormat);
    std::fputs("no goal: ", stdout);
    std::vprintf(comparedFormat, arguments);
    va_end(arguments);
    std::printf(", for information: %s\n", why);
}
