#pragma once

#include <stdexcept>
#include <string>

// The error family of the component library. Each error carries its message and the address of the code
// that raised it, so the start-up failure box can say where it happened.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message);
  virtual std::string ClassName() const { return "Exception"; }
  const void* Address() const { return address_; }
  std::string Message() const { return what(); }

 private:
  const void* address_;
};

#define QUILL_EXCEPTION_CLASS(Name, Base)                            \
  class Name : public Base {                                       \
   public:                                                         \
    using Base::Base;                                              \
    std::string ClassName() const override { return #Name; }       \
  }

// Silent: the error display shows nothing for it.
QUILL_EXCEPTION_CLASS(EAbort, Exception);
QUILL_EXCEPTION_CLASS(EStreamError, Exception);
QUILL_EXCEPTION_CLASS(EFOpenError, EStreamError);
QUILL_EXCEPTION_CLASS(EFCreateError, EStreamError);
QUILL_EXCEPTION_CLASS(EOutOfResources, Exception);
// A layout that cannot be read: unknown property, value, reference or handler.
QUILL_EXCEPTION_CLASS(EReadError, Exception);
QUILL_EXCEPTION_CLASS(EClassNotFound, EReadError);
QUILL_EXCEPTION_CLASS(EResNotFound, Exception);

#undef QUILL_EXCEPTION_CLASS
