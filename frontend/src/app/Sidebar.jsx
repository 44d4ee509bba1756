import { Fragment } from 'react';
import { LogoImage, QuilloraIcon } from '../components/QuilloraIcon.jsx';
import { NAV_ITEMS, NAV_SECTIONS } from './navigation.js';
import { pageKey, withKey } from './shortcutKeys.js';
import { StatusFooter } from './StatusFooter.jsx';

export function Sidebar({ page, onNavigate }) {
  return (
    <aside className="sidebar">
      <div className="logo" onClick={() => onNavigate('conversation')}>
        <div className="logo-icon">
          <LogoImage size={44} alt="Quillora" />
        </div>
        <span className="logo-text">Quillora</span>
      </div>
      <nav aria-label="Pages">
        {NAV_SECTIONS.map((section) => (
          <Fragment key={section.heading}>
            <div className="nav-section">{section.heading}</div>
            {section.items.map((item) => {
              const key = pageKey(NAV_ITEMS.indexOf(item) + 1);
              return (
                <button
                  key={item.id}
                  className={item.id === page ? 'nav-item active' : 'nav-item'}
                  title={withKey(item.label, key)}
                  aria-keyshortcuts={key}
                  onClick={() => onNavigate(item.id)}
                >
                  <span className="nav-icon">{item.icon ?? <QuilloraIcon />}</span>
                  {item.label}
                </button>
              );
            })}
          </Fragment>
        ))}
      </nav>
      <StatusFooter />
    </aside>
  );
}
