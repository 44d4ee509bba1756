import { useRef, useState } from 'react';

// A button that opens the file chooser (by click, Enter or Space) and takes a file dropped on
// it; `onFile` gets the file. The chooser is emptied after each choice, so that the same file
// can be chosen again.
export function FileDropBox({ accept, text, onFile }) {
  const chooser = useRef(null);
  const [dragging, setDragging] = useState(false);
  const dragOver = (event) => {
    event.preventDefault();
    setDragging(true);
  };
  const drop = (event) => {
    event.preventDefault();
    setDragging(false);
    onFile(event.dataTransfer.files[0]);
  };
  const chosen = (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    onFile(file);
  };

  return (
    <>
      <button
        type="button"
        className={dragging ? 'file-upload dragging' : 'file-upload'}
        onClick={() => chooser.current.click()}
        onDragOver={dragOver}
        onDragLeave={() => setDragging(false)}
        onDrop={drop}
      >
        <span className="file-upload-icon" aria-hidden="true">
          📁
        </span>
        <span className="file-upload-text">{text}</span>
      </button>
      <input ref={chooser} type="file" accept={accept} hidden onChange={chosen} />
    </>
  );
}
