/*
 * Keeps a command's state and passes changes on to the clients bound to it. The setters alter a
 * copy and hand it to Change, which stores it and then reports the old and new states.
 * ReadProperty works on `state_` directly, without going through Change.
 */
#include "components/TAction.h"

#include <algorithm>

#include "components/TApplication.h"
#include "components/TLayoutReader.h"

TAction::~TAction() {
  // The loop walks a copy, so a client may call RemoveClient from its callback without upsetting
  // the iteration; Change does the same.
  for (TActionClient* client : std::vector(clients_)) client->ActionDestroyed();
}

void TAction::Change(const TActionState& next) {
  // Setting an equal state notifies nobody.
  if (next == state_) return;
  const TActionState before = state_;
  state_ = next;
  for (TActionClient* client : std::vector(clients_)) client->ActionChanged(before, state_);
}

void TAction::SetEnabled(bool enabled) {
  // Refreshed at every idle moment; nearly always nothing changes, and then nothing is copied.
  if (enabled == state_.enabled) return;
  TActionState next = state_;
  next.enabled = enabled;
  Change(next);
}

void TAction::SetChecked(bool checked) {
  TActionState next = state_;
  next.checked = checked;
  Change(next);
}

void TAction::SetVisible(bool visible) {
  TActionState next = state_;
  next.visible = visible;
  Change(next);
}

bool TAction::Execute() {
  // Update comes first so that the check below sees the current enabled state, not the one from
  // the last refresh.
  Update();
  if (!state_.enabled) return false;
  // An enabled command without a handler still counts as run and returns true.
  if (onExecute_) Application->Guard([&] { onExecute_(this); });
  return true;
}

void TAction::AddClient(TActionClient* client) { clients_.push_back(client); }

// Removes every entry for this client, and does nothing if there is none.
void TAction::RemoveClient(TActionClient* client) { std::erase(clients_, client); }

void TAction::ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) {
  if (ReadActionStateProperty(state_, name, value, reader)) return;
  if (name == "OnExecute") {
    onExecute_ = reader.Handler(value, name);
    return;
  }
  TComponent::ReadProperty(name, value, reader);
}
