import { renderToStaticMarkup } from 'react-dom/server';
import { OnboardingScreen } from '../../../frontend/src/pages/onboarding/OnboardingScreen.jsx';

// The onboarding screen as the page first draws it (its first step, nothing typed yet).
export const markup = () => renderToStaticMarkup(<OnboardingScreen onComplete={() => null} />);
