// Runs inside the compiled program's script, before main: the program's
// files are the page's fetched ones and the settings file from the
// browser's storage, kept here by name (Module.pageFiles) for the program's
// file calls (page_library.js). The program only reads whole files and
// replaces the settings file whole; each replacement is kept in storage.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  addRunDependency('page-files');
  Module.page.files.then(function (files) {
    var kept = Object.assign({}, files);
    var stored = Module.page.loadSettings();
    if (stored) kept['quorblix.cnf'] = stored;
    Module.pageFiles = kept;
    removeRunDependency('page-files');
  }, function (error) {
    abort('cannot load the page: ' + error);
  });
});
