import { useState } from 'react';
import { TextField } from '../../components/TextField.jsx';
import { goalPace } from '../../lib/statistics.js';
import { KIND_TEXTS } from './kindTexts.js';
import { useYearGoal } from './useYearGoal.js';

const KINDS = ['book', 'movie'];

// A goal text as the settings file keeps it: digits only, '' for none.
const goalText = (text) => {
  const number = Math.floor(Number(text));
  return text.trim() !== '' && number > 0 ? String(number) : '';
};

function GoalProgress({ type, pace }) {
  const texts = KIND_TEXTS[type];
  return (
    <div className={`goal-progress goal-${pace.state.replace(' ', '-')}`}>
      <div className="goal-progress-label">{texts.heading}</div>
      <progress max={pace.goal} value={Math.min(pace.done, pace.goal)} aria-label={`${texts.heading} goal progress`} />
      <div className="goal-progress-text">{pace.text}</div>
    </div>
  );
}

function GoalForm({ year, goal, onSave }) {
  const [draft, setDraft] = useState(goal);
  const submit = (event) => {
    event.preventDefault();
    onSave({ book: goalText(draft.book), movie: goalText(draft.movie) });
  };
  return (
    <form className="goal-form" onSubmit={submit}>
      {KINDS.map((type) => (
        <TextField
          key={type}
          type="number"
          label={`${KIND_TEXTS[type].heading} in ${year}`}
          value={draft[type]}
          onChange={(value) => setDraft({ ...draft, [type]: value })}
        />
      ))}
      <button type="submit" className="btn btn-secondary">
        Set goal
      </button>
    </form>
  );
}

// This year's goal, the progress towards it and the pace for today (goalPace).
export function GoalSection({ year, today, done }) {
  const { goal, save } = useYearGoal(year);
  const paces = KINDS.filter((type) => goal[type] !== '').map((type) => ({
    type,
    pace: goalPace({ goal: Number(goal[type]), done: done[type], year, today, type }),
  }));
  return (
    <section className="statistics-section" aria-labelledby="goal-heading">
      <h2 id="goal-heading" className="statistics-heading">
        Your goal for {year}
      </h2>
      <GoalForm key={`${goal.book}|${goal.movie}`} year={year} goal={goal} onSave={save} />
      {paces.map(({ type, pace }) => (
        <GoalProgress key={type} type={type} pace={pace} />
      ))}
    </section>
  );
}
