// Runs inside the compiled program's script, before main: puts the page's
// files in the program's current folder and keeps the settings file in the
// browser's storage. The program itself only reads and replaces files.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var settingsName = 'quorblix.cnf';
  FS.mkdir('/quorblix');
  FS.chdir('/quorblix');
  var stored = Module.page.loadSettings();
  if (stored) FS.writeFile(settingsName, stored);
  // The settings are written whole to a new file that is renamed over the
  // old one; each such rename is one complete settings file to keep.
  var rename = FS.rename;
  FS.rename = function (oldPath, newPath) {
    rename.call(FS, oldPath, newPath);
    if (newPath.split('/').pop() === settingsName) Module.page.saveSettings(FS.readFile(newPath));
  };
  addRunDependency('page-files');
  Module.page.files.then(function (files) {
    Object.keys(files).forEach(function (name) {
      FS.writeFile(name, files[name]);
    });
    removeRunDependency('page-files');
  }, function (error) {
    abort('cannot load the page: ' + error);
  });
});
