//# allFunctionsCalledOnLoad
// The loader's functions nearly all run before the show's first picture: Chromium compiles
// them all while the file downloads, instead of each on its first call in the page's thread.
