#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Fills each %s, %d or %p of `pattern` with the next argument, already formatted as text.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);
