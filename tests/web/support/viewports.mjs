// The page sizes that players have most, which the page is tried and measured at: phones
// (as Chromium's profiles of them have them) and desktop browser windows, with the device
// pixels per CSS pixel.
export const viewports = [
    ['Pixel 7 portrait', {viewport: {width: 412, height: 839}, deviceScaleFactor: 2.625}],
    ['Pixel 7 landscape', {viewport: {width: 863, height: 360}, deviceScaleFactor: 2.625}],
    ['iPhone 13 portrait', {viewport: {width: 390, height: 664}, deviceScaleFactor: 3}],
    ['iPhone 13 landscape', {viewport: {width: 750, height: 342}, deviceScaleFactor: 3}],
    ['1920 × 955', {viewport: {width: 1920, height: 955}, deviceScaleFactor: 1}],
    ['1536 × 764 at 125 %', {viewport: {width: 1536, height: 764}, deviceScaleFactor: 1.25}],
    ['1366 × 657', {viewport: {width: 1366, height: 657}, deviceScaleFactor: 1}],
    ['2560 × 1315', {viewport: {width: 2560, height: 1315}, deviceScaleFactor: 1}],
    ['1280 × 1024', {viewport: {width: 1280, height: 1024}, deviceScaleFactor: 1}],
];
