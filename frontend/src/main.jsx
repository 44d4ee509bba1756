import { createRoot } from 'react-dom/client';
import { App } from './app/App.jsx';
import { requestJournal } from './lib/api.js';
import { textFacesLoaded } from './lib/textFaces.js';
import { STARTUP_PARTS } from './app/useStartupLoad.js';

// The start-up requests and the faces' loads leave before React's first render, which takes a
// while on a slow machine; the no-op catch only keeps a failure from being reported before App
// reads it.
const startupAnswers = requestJournal(STARTUP_PARTS);
startupAnswers.catch(() => {});
textFacesLoaded();

createRoot(document.getElementById('root')).render(<App startupAnswers={startupAnswers} />);
