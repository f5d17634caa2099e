// The notice over the screen: what the page cannot show, and what to do.

const notice = document.getElementById('notice');

export function showNotice(text) {
    notice.textContent = text;
    notice.hidden = !text;
}
