import { BooksPage } from '../pages/books/BooksPage.jsx';
import { MoviesPage } from '../pages/movies/MoviesPage.jsx';
import { CalendarPage } from '../pages/calendar/CalendarPage.jsx';
import { ConversationPage } from '../pages/conversation/ConversationPage.jsx';
import { SettingsPage } from '../pages/settings/SettingsPage.jsx';
import { StatisticsPage } from '../pages/statistics/StatisticsPage.jsx';

// The sidebar's sections in order; an item's icon is an emoji, or null for the logo image.
export const NAV_SECTIONS = [
  {
    heading: 'Journal',
    items: [
      { id: 'books', icon: '📚', label: 'Books', Page: BooksPage },
      { id: 'movies', icon: '🍿', label: 'Movies', Page: MoviesPage },
      { id: 'calendar', icon: '📅', label: 'Calendar', Page: CalendarPage },
      { id: 'statistics', icon: '📊', label: 'Statistics', Page: StatisticsPage },
    ],
  },
  {
    heading: 'Discover',
    items: [
      { id: 'conversation', icon: null, label: 'Conversation', Page: ConversationPage },
      { id: 'settings', icon: '⚙️', label: 'Settings', Page: SettingsPage },
    ],
  },
];

// Every page in the sidebar's order; Ctrl+1 goes to the first.
export const NAV_ITEMS = NAV_SECTIONS.flatMap((section) => section.items);

export function pageComponent(id) {
  return NAV_ITEMS.find((item) => item.id === id).Page;
}
