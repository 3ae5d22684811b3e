// Tells the test server what the page saw: GET /report?name=value&... The reports go one after
// the other, so the server gets them in the order the page made them.
var reported = Promise.resolve();
function report(fields) {
  var query = Object.keys(fields).map(function (k) {
    return encodeURIComponent(k) + "=" + encodeURIComponent(String(fields[k]));
  }).join("&");
  reported = reported.then(function () {
    return fetch("/report?" + query, { cache: "no-store" }).catch(function () {});
  });
}
window.addEventListener("load", function () {
  report({ loaded: document.body.dataset.page });
});
