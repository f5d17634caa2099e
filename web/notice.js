// The notice over the screen: what the page cannot show, and what to do.

const notice = document.getElementById('notice');
notice.setAttribute('role', 'alert');

// A grave notice (sheethost gone) stands in the middle of the screen,
// which it dims; any other sits in a corner.
export function showNotice(text, { grave = false } = {}) {
    notice.textContent = text;
    notice.hidden = !text;
    notice.classList.toggle('grave', grave && Boolean(text));
    document.getElementById('screen').classList.toggle('gone', grave && Boolean(text));
}
