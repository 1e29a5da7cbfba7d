// The texts the page shows, one table per language with the same keys. The
// language is the browser's, chosen once at start.
"use strict";
window.SnowlarkTexts = (function () {
  const tables = {
    en: {
      musicHint: "Click or press a key for the music",
      clickToReturn: "Click to return",
    },
    ja: {
      musicHint: "クリックかキーで音楽が始まります",
      clickToReturn: "クリックで戻ります",
    },
  };
  const language = (navigator.language || "en").toLowerCase().startsWith("ja") ? "ja" : "en";
  return tables[language];
})();
