import { useCallback, useRef, useState } from 'react';

// `addToast(message, type, { action })`: an action { label, onClick } puts a button in the
// toast, which closes when it is chosen.
export function useToasts() {
  const [toasts, setToasts] = useState([]);
  // Two toasts in one millisecond still get their own ids.
  const nextId = useRef(0);
  const addToast = useCallback((message, type = 'success', { action } = {}) => {
    nextId.current += 1;
    setToasts((list) => [...list, { id: nextId.current, message, type, action }]);
  }, []);
  const removeToast = useCallback((id) => {
    setToasts((list) => list.filter((toast) => toast.id !== id));
  }, []);
  return { toasts, addToast, removeToast };
}
