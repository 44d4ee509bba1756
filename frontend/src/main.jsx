import { createRoot } from 'react-dom/client';
import { App } from './app/App.jsx';
import { requestJournal } from './lib/api.js';
import { loadTextFaces } from './lib/textFaces.js';
import { STARTUP_PARTS } from './app/useStartupLoad.js';

// The start-up requests leave before React's first render, which takes a while on a slow
// machine; their answers are handed on once the text's faces are loaded too, so the first
// screen is laid out in its own fonts. The no-op catch only keeps a failure from being reported
// before App reads it.
const textFaces = loadTextFaces();
const startupAnswers = Promise.all([requestJournal(STARTUP_PARTS), textFaces]).then(([answers]) => answers);
startupAnswers.catch(() => {});

createRoot(document.getElementById('root')).render(<App startupAnswers={startupAnswers} />);
