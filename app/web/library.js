// JavaScript the browser game links (--js-library). SDL's own JavaScript
// calls two helpers of the runtime that the runtime keeps only when some
// library function asks for them; this one does, and main calls it once.
mergeInto(LibraryManager.library, {
  harrowmere_keep_sdl_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  harrowmere_keep_sdl_helpers: function () {},
});
