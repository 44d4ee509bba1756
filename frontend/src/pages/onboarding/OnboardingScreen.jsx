import { useId, useState } from 'react';
import { LogoImage } from '../../components/QuilloraIcon.jsx';

const DEFAULT_PATH = '~/Documents/quillora_data';

// First run: asks for the user's name, then for the data folder (`offeredPath` when the data
// server names one), and hands both, trimmed, to onComplete, which resolves to why the folder
// can't be used, shown until the path changes. Each field is named by the question above it.
export function OnboardingScreen({ offeredPath, onComplete }) {
  const [name, setName] = useState('');
  const [path, setPath] = useState(offeredPath || DEFAULT_PATH);
  const [step, setStep] = useState(1);
  const [setupError, setSetupError] = useState(null);
  const questionId = useId();

  const hasName = name.trim() !== '';
  const hasPath = path.trim() !== '';

  const goToFolder = () => {
    if (hasName) setStep(2);
  };
  const handleComplete = async () => {
    if (hasName && hasPath) setSetupError(await onComplete(name.trim(), path.trim()));
  };
  const onEnter = (action) => (event) => {
    if (event.key === 'Enter') action();
  };

  return (
    <main className="onboarding">
      <div className="onboarding-container">
        <div className="onboarding-header">
          <LogoImage className="onboarding-logo" size={80} alt="Quillora" />
          <h1 className="onboarding-title">
            Welcome to <em>Quillora</em>
          </h1>
          <p className="onboarding-tagline">Your personal media journal for books and movies</p>
        </div>
        {step === 1 ? (
          <div className="onboarding-step" key="name">
            <h2 className="onboarding-question" id={questionId}>
              What should we call you?
            </h2>
            <p className="onboarding-help">This helps personalize your experience</p>
            <input
              className="form-input onboarding-name"
              aria-labelledby={questionId}
              placeholder="Your name or nickname"
              value={name}
              onChange={(event) => setName(event.target.value)}
              onKeyDown={onEnter(goToFolder)}
              autoFocus
            />
            <div className="onboarding-actions">
              <button className="btn btn-primary onboarding-next" disabled={!hasName} onClick={goToFolder}>
                Continue
              </button>
            </div>
          </div>
        ) : (
          <div className="onboarding-step" key="folder">
            <h2 className="onboarding-question" id={questionId}>
              Where should we store your data?
            </h2>
            <p className="onboarding-help">Choose a folder for your books, movies, and notes</p>
            <input
              className="form-input onboarding-path"
              aria-labelledby={questionId}
              placeholder={DEFAULT_PATH}
              value={path}
              onChange={(event) => {
                setPath(event.target.value);
                setSetupError(null);
              }}
              onKeyDown={onEnter(handleComplete)}
            />
            <p className="onboarding-hint">This folder will be created if it doesn't exist</p>
            {setupError && (
              <p className="error-note onboarding-error" role="alert">
                {setupError}
              </p>
            )}
            <div className="onboarding-actions">
              <button className="btn btn-secondary" onClick={() => setStep(1)}>
                Back
              </button>
              <button className="btn btn-primary onboarding-next" disabled={!hasPath} onClick={handleComplete}>
                Get Started
              </button>
            </div>
          </div>
        )}
      </div>
    </main>
  );
}
