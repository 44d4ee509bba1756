import { LOGO_SRC } from '../components/QuilloraIcon.jsx';

// Shown until the start-up load has decided between onboarding and the frame.
export function LoadingScreen() {
  return (
    <main className="onboarding">
      <div className="onboarding-container">
        <img src={LOGO_SRC} alt="Quillora" width={64} height={64} style={{ opacity: 0.5 }} />
      </div>
    </main>
  );
}
