import { useCallback, useRef, useState } from 'react';

// Asks through a ConfirmDialog: `confirm({ title, message, confirmLabel, cancelLabel,
// destructive })` opens it and resolves to true for the confirm button, false otherwise.
// Render `<ConfirmDialog {...dialog} />`. A new question answers an open one with no.
export function useConfirm() {
  const [question, setQuestion] = useState(null);
  const settle = useRef(null);

  const answer = useCallback((confirmed) => {
    const resolve = settle.current;
    settle.current = null;
    setQuestion(null);
    resolve?.(confirmed);
  }, []);

  const confirm = useCallback(
    (asked) =>
      new Promise((resolve) => {
        settle.current?.(false);
        settle.current = resolve;
        setQuestion(asked);
      }),
    [],
  );

  return { confirm, dialog: { question, onAnswer: answer } };
}
