// The platform's beep: a short tone once sound may start, and a flash of
// the screen in any case.

const screenElement = document.getElementById('screen');

let audio = null;
export function startAudio() {
    // Browsers let sound start only from an input.
    if (!audio && window.AudioContext) audio = new AudioContext();
}

export function beep() {
    if (audio) {
        const tone = audio.createOscillator();
        const gain = audio.createGain();
        tone.frequency.value = 880;
        gain.gain.value = 0.1;
        tone.connect(gain).connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + 0.12);
    }
    screenElement.classList.add('flash');
    setTimeout(() => screenElement.classList.remove('flash'), 150);
}
