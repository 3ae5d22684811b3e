#pragma once

// Runs at the start of every document, in every frame, in a script world of the pane's own: the
// page's scripts share the document with it but not its functions or its channel, so a page can
// neither report through it nor change what it reads. It tells the pane "field" when a text entry
// has the focus and "other" when something else has it, after every change of the focus and after
// every real press of a pointer button (a press on a field that had the focus already). A frame
// whose focus lies in a frame inside it leaves the report to that frame, and a document that lost
// the focus to another leaves it to the one that has it.
//
// The pane can ask it (keepAbove) to keep the focused field above a line of the view, the top of
// an on-screen keyboard: the page then scrolls the field above the line, and keeps it there while
// the visitor types into it.
inline constexpr const char* kFieldFocusWorld = "keyboard";
inline constexpr const char* kFieldFocusChannel = "field";

inline constexpr const char* kFieldFocusScript = R"js(
(function () {
  'use strict';
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers.field;
  if (!channel) return;
  var post = channel.postMessage.bind(channel);
  var textTypes = ['', 'text', 'search', 'email', 'url', 'tel', 'password', 'number'];

  function focused(doc) {
    var element = doc.activeElement;
    while (element && element.shadowRoot && element.shadowRoot.activeElement)
      element = element.shadowRoot.activeElement;
    return element;
  }

  function isFrame(element) {
    return !!element && (element.localName === 'iframe' || element.localName === 'frame');
  }

  function isField(element) {
    if (!element) return false;
    if (element.isContentEditable) return true;
    if (element.localName === 'textarea') return !element.readOnly && !element.disabled;
    if (element.localName === 'input')
      return textTypes.indexOf((element.getAttribute('type') || '').toLowerCase()) >= 0 &&
             !element.readOnly && !element.disabled;
    return false;
  }

  // A document that has lost the focus (to another frame, to a window of the program's own)
  // leaves the report to the one that has it now, or to the press that took it.
  var pending = false, pressed = false;
  function reportSoon(press) {
    pressed = pressed || press;
    if (pending) return;
    pending = true;
    setTimeout(function () {
      var press = pressed;
      pending = pressed = false;
      var element = focused(document);
      if (isFrame(element) || (!press && !document.hasFocus())) return;
      try { post(isField(element) ? 'field' : 'other'); } catch (e) {}
      keepInSight(false);
    }, 0);
  }

  window.addEventListener('focusin', function () { reportSoon(false); }, true);
  window.addEventListener('focusout', function () { reportSoon(false); }, true);
  window.addEventListener('mousedown', function (event) { if (event.isTrusted) reportSoon(true); }, true);
  window.addEventListener('touchstart', function (event) { if (event.isTrusted) reportSoon(true); }, true);

  // The line the focused field stays above, in the top document's view; null: none.
  var line = null;
  var margin = 8;

  // The focused field of this document or of a frame of the same origin inside it, with its
  // place in this document's view.
  function fieldAndPlace() {
    var doc = document, dx = 0, dy = 0;
    for (;;) {
      var element = focused(doc);
      if (!isFrame(element)) {
        if (!isField(element)) return null;
        var r = element.getBoundingClientRect();
        return { element: element, top: r.top + dy, bottom: r.bottom + dy };
      }
      var frameRect = element.getBoundingClientRect();
      var inner;
      try { inner = element.contentDocument; } catch (e) { inner = null; }
      if (!inner) return null;
      dx += frameRect.left + element.clientLeft;
      dy += frameRect.top + element.clientTop;
      doc = inner;
    }
  }

  // A field taller than the room above the line shows its top when it gets the focus, and its
  // end, where the typing goes, while the visitor types.
  function keepInSight(typing) {
    if (line === null || window.top !== window) return;
    var field = fieldAndPlace();
    if (!field) return;
    var below = field.bottom + margin - line;
    if (below <= 0) return;
    window.scrollBy(0, typing ? below : Math.min(below, Math.max(0, field.top - margin)));
  }

  window.addEventListener('input', function () {
    if (line !== null) requestAnimationFrame(function () { keepInSight(true); });
  }, true);

  if (window.top === window)
    window.__toviraKeepAbove = function (y) {
      line = y < 0 ? null : y;
      keepInSight(false);
    };
})();
)js";
