import { BooksPage } from '../pages/books/BooksPage.jsx';
import { MoviesPage } from '../pages/movies/MoviesPage.jsx';

// The sidebar's sections in order; an item's icon is an emoji, or null for the logo image. The
// journal's own pages are evaluated with the script (`Page`); the others when first shown or
// once the journal is in (`load`, see usePage.js): esbuild keeps them in the one script, and
// WebKit then has less code to compile before the first screen.
const loadCalendar = () => import('../pages/calendar/CalendarPage.jsx').then((module) => module.CalendarPage);
const loadStatistics = () => import('../pages/statistics/StatisticsPage.jsx').then((module) => module.StatisticsPage);
const loadConversation = () =>
  import('../pages/conversation/ConversationPage.jsx').then((module) => module.ConversationPage);
const loadSettings = () => import('../pages/settings/SettingsPage.jsx').then((module) => module.SettingsPage);

export const NAV_SECTIONS = [
  {
    heading: 'Journal',
    items: [
      { id: 'books', icon: '📚', label: 'Books', Page: BooksPage },
      { id: 'movies', icon: '🍿', label: 'Movies', Page: MoviesPage },
      { id: 'calendar', icon: '📅', label: 'Calendar', load: loadCalendar },
      { id: 'statistics', icon: '📊', label: 'Statistics', load: loadStatistics },
    ],
  },
  {
    heading: 'Discover',
    items: [
      { id: 'conversation', icon: null, label: 'Conversation', load: loadConversation },
      { id: 'settings', icon: '⚙️', label: 'Settings', load: loadSettings },
    ],
  },
];

// Every page in the sidebar's order; Ctrl+1 goes to the first.
export const NAV_ITEMS = NAV_SECTIONS.flatMap((section) => section.items);

export function navItem(id) {
  return NAV_ITEMS.find((item) => item.id === id);
}
