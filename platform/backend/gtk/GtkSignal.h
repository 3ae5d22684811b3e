#pragma once
#include <gtk/gtk.h>

#include "platform/backend/gtk/TGtkBackend.h"

template <typename T>
struct TMemberClass;
template <typename C, typename R, typename... A>
struct TMemberClass<R (C::*)(A...)> {
  using Type = C;
};

// A GTK event signal handler that calls the member Handler of the object passed as user data,
// keeps exceptions inside and answers GTK with the handler's result, or with onThrow when the
// handler threw.
template <auto Handler, gboolean onThrow = TRUE>
gboolean EventTrampoline(GtkWidget*, GdkEvent* event, gpointer self) {
  using TOwner = typename TMemberClass<decltype(Handler)>::Type;
  gboolean result = onThrow;
  GuardCallback([&] { result = (static_cast<TOwner*>(self)->*Handler)(event); });
  return result;
}
