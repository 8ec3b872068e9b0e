#include "components/Exception.h"

// Not inlined, so that the return address is the code that raised the error (or its constructor).
__attribute__((noinline)) Exception::Exception(const std::string& message)
    : std::runtime_error(message), address_(__builtin_extract_return_addr(__builtin_return_address(0))) {}
