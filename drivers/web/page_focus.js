// The game's buttons take the focus as the desktop's do: Tab reaches every
// one that shows, a click with the mouse leaves the focus where it was (in
// the name box), and Enter or Space clicks the focused one. The key reaches
// the game first all the same (page_input.js): the game's key table sees
// every key, as on the desktop.

mergeInto(LibraryManager.library, {
  $PageFocus__deps: ['$PageFacts'],
  $PageFocus: {
    // The game's button that last took the focus.
    focusedButton: null,

    takeTabOnly: function(element) {
      element.tabIndex = 0;
      element.addEventListener('mousedown', function(event) { event.preventDefault(); });
      element.addEventListener('focus', function() { PageFocus.focusedButton = element; });
    },

    // The browser moves the focus off a hidden button, yet Tab goes on from
    // where it was; the game's field takes it instead, so that Tab starts
    // from its first button, as on the desktop.
    dropHidden: function() {
      var button = PageFocus.focusedButton;
      var focused = document.activeElement;
      if (button === null || (focused !== button && focused !== document.body) ||
          button.getClientRects().length > 0) {
        return;
      }
      PageFocus.focusedButton = null;
      var field = document.getElementById('vr-game');
      field.tabIndex = -1;
      field.style.outline = 'none';
      field.focus({preventScroll: true});
    },

    // Space on a focused button of the game clicks it: the browser does so
    // at the key-up of a Space whose key-down kept its default.
    clicksFocusedButton: function(event, code) {
      var target = event.target;
      return code === PageFacts.key.space && target.tagName === 'BUTTON' &&
             target.closest('#vr-game') !== null;
    },
  },

  voidrift_page_drop_hidden_focus__deps: ['$PageFocus'],
  voidrift_page_drop_hidden_focus: function() {
    PageFocus.dropHidden();
  },
});
