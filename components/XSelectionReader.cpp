/*
 * Fetches a selection through a private X connection. Read asks the owner to convert it into a
 * property on a window of its own, waits for the notice and takes the property. If its type is
 * INCR, deleting it starts a loop that gathers pieces until an empty one arrives. Waits go through
 * one helper that watches the cancel flag and the time limit, while atomic members let another
 * thread follow progress.
 */
#include "components/XSelectionReader.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
using Clock = std::chrono::steady_clock;

// How often a wait looks at the cancel flag.
constexpr int kLookEveryMs = 20;

// xcb hands out replies and events allocated with malloc, so they must go to free, not delete.
struct Free {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, Free>;

class Connection {
 public:
  explicit Connection(const char* display) : c_(xcb_connect(display, nullptr)) {}
  // xcb_connect returns an object even when connecting fails, and that one needs disconnecting
  // too; hence no check here.
  ~Connection() { xcb_disconnect(c_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  xcb_connection_t* get() const { return c_; }
  bool ok() const { return xcb_connection_has_error(c_) == 0; }

  xcb_atom_t Atom(const char* name) const {
    // The 0 asks the server to create a missing atom, so NONE means that the request failed. The
    // call waits for the server's reply.
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }

 private:
  xcb_connection_t* c_;
};
}  // namespace

XSelectionReader::Result XSelectionReader::Read(const char* display, const char* selectionName, const char* targetName,
                                                std::string& bytes) {
  bytes.clear();
  const Connection connection(display);
  if (!connection.ok()) return Result::Failed;
  xcb_connection_t* c = connection.get();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (!screen) return Result::Failed;
  const xcb_atom_t selection = connection.Atom(selectionName);
  const xcb_atom_t target = connection.Atom(targetName);
  const xcb_atom_t incr = connection.Atom("INCR");
  const xcb_atom_t property = connection.Atom("SKRIPTA_SELECTION");
  if (!selection || !target || !incr || !property) return Result::Failed;

  // An unmapped window of our own receives the offer; it must hear of property changes before asking, or the
  // first piece of a transfer in pieces could pass unseen.
  const xcb_window_t window = xcb_generate_id(c);
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    screen->root_visual, XCB_CW_EVENT_MASK, &events);
  xcb_convert_selection(c, window, selection, target, property, XCB_CURRENT_TIME);
  // xcb buffers requests; unsent, the conversion would never reach the owner and the wait below
  // would run out.
  xcb_flush(c);

  // Waits for the next event that `wanted` accepts, at most kPatienceMs; null on silence, a broken connection or
  // a cancel.
  Result stop = Result::Failed;
  auto next = [&](auto wanted) -> Owned<xcb_generic_event_t> {
    // The limit is set anew for each wait, so a transfer in many pieces may last longer than 5000
    // ms in total.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kPatienceMs);
    for (;;) {
      // Read does not clear this flag, so a cancel made before it starts still counts.
      if (cancelled_) {
        stop = Result::Cancelled;
        return nullptr;
      }
      // The queue is emptied before sleeping, because xcb may already have read events off the
      // socket while fetching a reply, and poll would not report those. Events that `wanted`
      // rejects are dropped.
      while (xcb_generic_event_t* raw = xcb_poll_for_event(c)) {
        Owned<xcb_generic_event_t> event(raw);
        if (wanted(*event)) return event;
      }
      if (xcb_connection_has_error(c) || Clock::now() >= deadline) return nullptr;
      pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
      ::poll(&fd, 1, kLookEveryMs);
    }
  };
  // Takes the property's whole value and deletes it, which asks the owner for the next piece.
  auto take = [&](xcb_atom_t& type) -> Owned<xcb_get_property_reply_t> {
    // The length is in units of four bytes: UINT32_MAX / 4 is 1073741823 units, just under 4 GiB.
    Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4), nullptr));
    type = reply ? reply->type : xcb_atom_t{XCB_ATOM_NONE};
    return reply;
  };

  const Owned<xcb_generic_event_t> notice = next([&](const xcb_generic_event_t& event) {
    // The top bit marks an event sent by another client, as this one is by the owner: 0x9f & 0x7f
    // gives 0x1f, the selection notice.
    return (event.response_type & 0x7f) == XCB_SELECTION_NOTIFY &&
           reinterpret_cast<const xcb_selection_notify_event_t&>(event).requestor == window;
  });
  if (!notice) return stop;
  if (reinterpret_cast<const xcb_selection_notify_event_t&>(*notice).property == XCB_ATOM_NONE) return Result::Refused;
  xcb_atom_t type = XCB_ATOM_NONE;
  Owned<xcb_get_property_reply_t> reply = take(type);
  if (!reply) return Result::Failed;
  // For an INCR reply, the delete inside `take` has already told the owner to begin sending.
  if (type != incr) {
    bytes.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                 static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    received_ = bytes.size();
    return Result::Done;
  }

  inPieces_ = true;
  if (xcb_get_property_value_length(reply.get()) >= 4) {
    std::uint32_t announced = 0;
    // The announced size is a lower bound, so the pieces may add up to more.
    std::memcpy(&announced, xcb_get_property_value(reply.get()), sizeof announced);
    expected_ = announced;
    bytes.reserve(announced);
  }
  for (;;) {
    const Owned<xcb_generic_event_t> piece = next([&](const xcb_generic_event_t& event) {
      if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
      const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
      // Our own delete also raises a property event, with another state. Taking that for a piece
      // could read a missing property of length 0 and end the transfer too early.
      return change.window == window && change.atom == property && change.state == XCB_PROPERTY_NEW_VALUE;
    });
    // On a timeout or cancel here, `bytes` keeps the pieces received so far.
    if (!piece) return stop;
    reply = take(type);
    if (!reply) return Result::Failed;
    const int length = xcb_get_property_value_length(reply.get());
    if (length == 0) return Result::Done;  // an empty piece ends the transfer
    bytes.append(static_cast<const char*>(xcb_get_property_value(reply.get())), static_cast<std::size_t>(length));
    received_ = bytes.size();
  }
}
