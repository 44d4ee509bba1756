import { useCallback, useState } from 'react';

export function useToasts() {
  const [toasts, setToasts] = useState([]);
  const addToast = useCallback((message, type = 'success') => {
    setToasts((list) => [...list, { id: Date.now(), message, type }]);
  }, []);
  const removeToast = useCallback((id) => {
    setToasts((list) => list.filter((toast) => toast.id !== id));
  }, []);
  return { toasts, addToast, removeToast };
}
