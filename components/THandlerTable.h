#pragma once

#include <functional>
#include <map>
#include <string>

#include "components/TObject.h"

// An event handler: a method of a form, bound to its object, taking the sender.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// The handlers a form offers to its layout, by name.
using THandlerTable = std::map<std::string, TNotifyEvent, std::less<>>;
