#include "platform/backend/gtk/webkit/PaneDragGuard.h"

#include <webkit2/webkit2.h>

namespace {

constexpr const char* kDragWorld = "drag";

// The first listener of the window's capture phase: it sees every drag of the document first.
constexpr const char* kDragScript = R"js(
window.addEventListener('dragstart', function (event) {
  event.preventDefault();
  event.stopImmediatePropagation();
}, true);
)js";

} // namespace

void InstallPaneDragGuard(WebKitUserContentManager* content) {
  WebKitUserScript* script =
      webkit_user_script_new_for_world(kDragScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kDragWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}
