// What a visitor leaves behind, as the pages of one site see it: each showing of a page reports
// "seen=<page>&cookie=0|1&local=0|1&session=0|1&idb=0|1", also one from the back-forward cache.
function readRecord(done) {
  var open = indexedDB.open("visitor", 1);
  open.onupgradeneeded = function () {
    // No database yet: none is made by looking.
    open.transaction.abort();
  };
  open.onsuccess = function () {
    var db = open.result;
    var get = db.transaction("records").objectStore("records").get("visitor");
    get.onsuccess = function () { db.close(); done(get.result === "1"); };
    get.onerror = function () { db.close(); done(false); };
  };
  open.onerror = function () { done(false); };
}
function writeRecord(done) {
  var open = indexedDB.open("visitor", 1);
  open.onupgradeneeded = function () { open.result.createObjectStore("records"); };
  open.onsuccess = function () {
    var db = open.result;
    var tx = db.transaction("records", "readwrite");
    tx.objectStore("records").put("1", "visitor");
    tx.oncomplete = function () { db.close(); done(); };
  };
}
window.addEventListener("pageshow", function () {
  readRecord(function (idb) {
    report({
      seen: document.body.dataset.page,
      cookie: document.cookie.indexOf("visitor=1") >= 0 ? 1 : 0,
      local: localStorage.getItem("visitor") === "1" ? 1 : 0,
      session: sessionStorage.getItem("visitor") === "1" ? 1 : 0,
      idb: idb ? 1 : 0,
    });
  });
});
