// Runs inside coil-web.js before the game starts. The player's progress lives in the browser's
// persistent storage (IndexedDB), mounted as /persistent: it is read in before main() opens
// the settings, and copied back after each completed save. A copy is one IndexedDB
// transaction, so a reload in the middle of one leaves the previous save whole; copies are
// queued so that only one runs at a time and the last save is always copied.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/persistent');
  FS.mount(IDBFS, {}, '/persistent');
  addRunDependency('coil-persistent');
  FS.syncfs(true, function (error) {
    if (error) console.error('coil: the stored progress cannot be read (' + error + '); starting from the first level');
    removeRunDependency('coil-persistent');
  });
});

(function () {
  var copying = false;
  var copyAgain = false;
  function copy() {
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) {
        console.error('coil: the progress could not be stored in the browser (' + error + ')');
      } else if (Module.coilStored) {
        Module.coilStored();
      }
      if (copyAgain) {
        copyAgain = false;
        copy();
      }
    });
  }
  Module.coilPersist = function () {
    if (copying) {
      copyAgain = true;
    } else {
      copy();
    }
  };
})();
