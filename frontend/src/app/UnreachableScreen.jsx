import { LogoImage } from '../components/QuilloraIcon.jsx';

// Shown instead of an endless loading screen when the data server did not answer the start-up
// load, so nothing could decide between onboarding and the frame.
export function UnreachableScreen({ onRetry }) {
  return (
    <main className="onboarding">
      <div className="onboarding-container unreachable" role="alert">
        <LogoImage size={64} alt="Quillora" style={{ opacity: 0.5 }} />
        <h2 className="unreachable-title">Your journal can't be reached</h2>
        <p className="unreachable-text">
          Quillora's data server did not answer. It may still be starting, or it has stopped.
        </p>
        <button className="btn btn-primary" onClick={onRetry}>
          Try again
        </button>
      </div>
    </main>
  );
}
