import { LogoImage } from '../components/QuilloraIcon.jsx';

// Shown until the start-up load has decided between onboarding and the frame.
export function LoadingScreen() {
  return (
    <main className="onboarding">
      <div className="onboarding-container">
        <LogoImage size={64} alt="Quillora" style={{ opacity: 0.5 }} />
      </div>
    </main>
  );
}
